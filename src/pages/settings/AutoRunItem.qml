pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// A switch row of the application page; a tap on the row toggles as the switch does.
ListItem {
    title: L10n.text("autoRun", L10n.revision)
    subtitle: L10n.text("autoRunDesc", L10n.revision)
    delegateKind: ListItem.Delegate.Switch
    value: settings.autoRun
    leftPadding: 16
    rightPadding: 8
    onToggled: (next) => { settings.autoRun = next }

    ApplicationSettingsModel { id: settings }
}
