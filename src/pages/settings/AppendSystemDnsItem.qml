pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// Appends the system DNS to the nameservers. A tap on the row toggles as the switch does.
ListItem {
    id: root

    leadingGlyph: "\ue875"
    title: L10n.text("appendSystemDns", L10n.revision)
    subtitle: L10n.text("appendSystemDnsTip", L10n.revision)
    delegateKind: ListItem.Delegate.Switch
    value: settings.appendSystemDns
    leftPadding: 16
    rightPadding: 8
    onToggled: (next) => { settings.appendSystemDns = next }

    BasicConfigModel { id: settings }
}
