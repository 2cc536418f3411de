pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Main
import Vantorel.Pages.Settings

// The options sheet of a switch card: the network page's rows for its switch.
SheetScaffold {
    id: root

    required property DashboardViewModel page
    // "tunButton", "vpnButton" or "systemProxyButton".
    required property string kind

    objectName: "switchSheet-" + root.kind
    title: !root.page ? ""
         : root.kind === "tunButton" ? L10n.text("tun", L10n.revision)
         : root.kind === "vpnButton" ? "VPN"
         : L10n.text("systemProxy", L10n.revision)

    Column {
        width: root.bodyWidth

        TunItem { visible: root.kind === "tunButton"; width: parent.width }
        AutoSetSystemDnsItem { visible: root.kind === "tunButton"; width: parent.width }
        VpnItem { visible: root.kind === "vpnButton"; width: parent.width }
        VpnSystemProxyItem { visible: root.kind === "vpnButton"; width: parent.width }
        StackModeItem { visible: root.kind !== "systemProxyButton"; width: parent.width }
        SystemProxyItem { visible: root.kind === "systemProxyButton"; width: parent.width }
        BypassDomainItem { visible: root.kind === "systemProxyButton"; width: parent.width }
    }
}
