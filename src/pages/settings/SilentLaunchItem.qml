pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// A switch row of the application page; a tap on the row toggles as the switch does.
ListItem {
    title: settings.text("silentLaunch", settings.revision)
    subtitle: settings.text("silentLaunchDesc", settings.revision)
    delegateKind: ListItem.Delegate.Switch
    value: settings.silentLaunch
    leftPadding: 16
    rightPadding: 8
    onToggled: (next) => { settings.silentLaunch = next }

    ApplicationSettingsModel { id: settings }
}
