pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// The VPN switch of the dashboard's VPN sheet; its title is not translated.
ListItem {
    id: root

    title: "VPN"
    subtitle: L10n.text("vpnEnableDesc", L10n.revision)
    delegateKind: ListItem.Delegate.Switch
    value: settings.vpn
    leftPadding: 16
    rightPadding: 8
    onToggled: (next) => { settings.vpn = next }

    NetworkSettingsModel { id: settings }
}
