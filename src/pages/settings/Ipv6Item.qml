pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// Whether the core takes IPv6 traffic. A tap on the row toggles as the switch does.
ListItem {
    id: root

    leadingGlyph: "\ue798"
    title: "IPv6"
    subtitle: L10n.text("ipv6Desc", L10n.revision)
    delegateKind: ListItem.Delegate.Switch
    value: settings.ipv6
    leftPadding: 16
    rightPadding: 8
    onToggled: (next) => { settings.ipv6 = next }

    BasicConfigModel { id: settings }
}
