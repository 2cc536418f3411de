pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// Finding the process of each connection: always or off. A tap on the row toggles as the switch does.
ListItem {
    id: root

    leadingGlyph: "\ue8ab"
    title: L10n.text("findProcessMode", L10n.revision)
    subtitle: L10n.text("findProcessModeDesc", L10n.revision)
    delegateKind: ListItem.Delegate.Switch
    value: settings.findProcess
    leftPadding: 16
    rightPadding: 8
    onToggled: (next) => { settings.findProcess = next }

    BasicConfigModel { id: settings }
}
