pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// Whether the proxy answers the local network. A tap on the row toggles as the switch does.
ListItem {
    id: root

    leadingGlyph: "\ue335"
    title: settings.text("allowLan", settings.revision)
    subtitle: settings.text("allowLanDesc", settings.revision)
    delegateKind: ListItem.Delegate.Switch
    value: settings.allowLan
    leftPadding: 16
    rightPadding: 8
    onToggled: (next) => { settings.allowLan = next }

    BasicConfigModel { id: settings }
}
