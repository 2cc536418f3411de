pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// A switch row of the application page; a tap on the row toggles as the switch does.
ListItem {
    title: L10n.text("tabAnimation", L10n.revision)
    subtitle: L10n.text("tabAnimationDesc", L10n.revision)
    delegateKind: ListItem.Delegate.Switch
    value: settings.tabAnimation
    leftPadding: 16
    rightPadding: 8
    onToggled: (next) => { settings.tabAnimation = next }

    ApplicationSettingsModel { id: settings }
}
