pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// Concurrent TCP dialling. A tap on the row toggles as the switch does.
ListItem {
    id: root

    leadingGlyph: "\uea50"
    title: L10n.text("tcpConcurrent", L10n.revision)
    subtitle: L10n.text("tcpConcurrentDesc", L10n.revision)
    delegateKind: ListItem.Delegate.Switch
    value: settings.tcpConcurrent
    leftPadding: 16
    rightPadding: 8
    onToggled: (next) => { settings.tcpConcurrent = next }

    BasicConfigModel { id: settings }
}
