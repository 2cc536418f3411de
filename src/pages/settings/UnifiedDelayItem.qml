pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// Delays without the handshakes. A tap on the row toggles as the switch does.
ListItem {
    id: root

    leadingGlyph: "\ue94d"
    title: L10n.text("unifiedDelay", L10n.revision)
    subtitle: L10n.text("unifiedDelayDesc", L10n.revision)
    delegateKind: ListItem.Delegate.Switch
    value: settings.unifiedDelay
    leftPadding: 16
    rightPadding: 8
    onToggled: (next) => { settings.unifiedDelay = next }

    BasicConfigModel { id: settings }
}
