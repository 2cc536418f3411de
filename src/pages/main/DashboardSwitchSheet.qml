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
         : root.kind === "tunButton" ? root.page.text("tun", root.page.revision)
         : root.kind === "vpnButton" ? "VPN"
         : root.page.text("systemProxy", root.page.revision)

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
