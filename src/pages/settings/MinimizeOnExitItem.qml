pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// A switch row of the application page; a tap on the row toggles as the switch does.
ListItem {
    title: L10n.text("minimizeOnExit", L10n.revision)
    subtitle: L10n.text("minimizeOnExitDesc", L10n.revision)
    delegateKind: ListItem.Delegate.Switch
    value: settings.minimizeOnExit
    leftPadding: 16
    rightPadding: 8
    onToggled: (next) => { settings.minimizeOnExit = next }

    ApplicationSettingsModel { id: settings }
}
