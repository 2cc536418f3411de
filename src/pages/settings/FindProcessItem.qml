pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// Finding the process of each connection: always or off. A tap on the row toggles as the switch does.
ListItem {
    id: root

    leadingGlyph: "\ue8ab"
    title: settings.text("findProcessMode", settings.revision)
    subtitle: settings.text("findProcessModeDesc", settings.revision)
    delegateKind: ListItem.Delegate.Switch
    value: settings.findProcess
    leftPadding: 16
    rightPadding: 8
    onToggled: (next) => { settings.findProcess = next }

    BasicConfigModel { id: settings }
}
