import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// Concurrent TCP dialling. A tap on the row toggles as the switch does.
// (No Bound pragma: the leading glyph is a component that a Loader makes.)
ListItem {
    id: root

    leadingComponent: Component { RowIcon { glyph: "\uea50" } }
    title: settings.text("tcpConcurrent", settings.revision)
    subtitle: settings.text("tcpConcurrentDesc", settings.revision)
    delegateKind: ListItem.Delegate.Switch
    value: settings.tcpConcurrent
    leftPadding: 16
    rightPadding: 8
    onToggled: (next) => { settings.tcpConcurrent = next }

    BasicConfigModel { id: settings }
}
