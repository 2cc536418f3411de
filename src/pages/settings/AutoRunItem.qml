pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// A switch row of the application page; a tap on the row toggles as the switch does.
ListItem {
    title: settings.text("autoRun", settings.revision)
    subtitle: settings.text("autoRunDesc", settings.revision)
    delegateKind: ListItem.Delegate.Switch
    value: settings.autoRun
    leftPadding: 16
    rightPadding: 8
    onToggled: (next) => { settings.autoRun = next }

    ApplicationSettingsModel { id: settings }
}
