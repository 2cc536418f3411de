pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// A switch row; tapping the row toggles the shown value as the switch does.
ListItem {
    id: root

    required property NetworkSettingsModel model

    title: root.model.text("systemProxy")
    subtitle: root.model.text("systemProxyDesc")
    delegateKind: ListItem.Delegate.Switch
    value: root.model.vpnSystemProxy
    leftPadding: 16
    rightPadding: 8
    onToggled: (next) => { root.model.vpnSystemProxy = next }
}
