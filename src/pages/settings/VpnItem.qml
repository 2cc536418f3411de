pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// The VPN switch of the dashboard's VPN sheet; its title is not translated.
ListItem {
    id: root

    required property NetworkSettingsModel model

    title: "VPN"
    subtitle: root.model.text("vpnEnableDesc")
    delegateKind: ListItem.Delegate.Switch
    value: root.model.vpn
    leftPadding: 16
    rightPadding: 8
    onToggled: (next) => { root.model.vpn = next }
}
