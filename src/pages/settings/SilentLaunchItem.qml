pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// A switch row of the application page; a tap on the row toggles as the switch does.
ListItem {
    title: L10n.text("silentLaunch", L10n.revision)
    subtitle: L10n.text("silentLaunchDesc", L10n.revision)
    delegateKind: ListItem.Delegate.Switch
    value: settings.silentLaunch
    leftPadding: 16
    rightPadding: 8
    onToggled: (next) => { settings.silentLaunch = next }

    ApplicationSettingsModel { id: settings }
}
