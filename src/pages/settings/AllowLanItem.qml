pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// Whether the proxy answers the local network. A tap on the row toggles as the switch does.
ListItem {
    id: root

    leadingGlyph: "\ue335"
    title: L10n.text("allowLan", L10n.revision)
    subtitle: L10n.text("allowLanDesc", L10n.revision)
    delegateKind: ListItem.Delegate.Switch
    value: settings.allowLan
    leftPadding: 16
    rightPadding: 8
    onToggled: (next) => { settings.allowLan = next }

    BasicConfigModel { id: settings }
}
