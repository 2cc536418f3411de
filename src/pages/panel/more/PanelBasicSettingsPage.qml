pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Shell
import Vantorel.Pages.Settings
import Vantorel.Pages.Panel

// The core's everyday options, as the settings pages show them.
Item {
    id: root
    objectName: "PanelBasicSettingsPage"

    property RouteHandle closeRoute

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    PanelPageHeader {
        id: header
        x: 16
        y: 16
        width: parent.width - 32
        title: L10n.text("panelBasicSettings", L10n.revision)
        titleFont: Theme.titlePage
        onBack: root.closeRoute?.close()
    }

    Flickable {
        id: list
        anchors.top: header.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        contentWidth: width
        contentHeight: rows.height + 32
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: rows
            width: list.width
            TunItem { objectName: "tunItem"; width: list.width }
            TestUrlItem { objectName: "testUrlItem"; width: list.width }
            PortItem { objectName: "portItem"; width: list.width }
            Ipv6Item { objectName: "ipv6Item"; width: list.width }
            AllowLanItem { objectName: "allowLanItem"; width: list.width }
            UnifiedDelayItem { objectName: "unifiedDelayItem"; width: list.width }
            TcpConcurrentItem { objectName: "tcpConcurrentItem"; width: list.width }
        }
    }
}
