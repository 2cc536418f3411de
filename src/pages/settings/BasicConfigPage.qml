pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Pages.Settings

// The general options of the core configuration, in their fixed order.
SettingsPageFrame {
    id: root
    objectName: "BasicConfigPage"

    titleKey: "basicConfig"

    Flickable {
        id: list
        objectName: "basicList"
        anchors.fill: parent
        clip: true
        contentHeight: rows.implicitHeight + 16
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: rows
            width: list.width
            LogLevelItem { objectName: "logLevelItem"; width: list.width }
            UaItem { objectName: "uaItem"; width: list.width }
            KeepAliveItem { objectName: "keepAliveItem"; width: list.width }
            TestUrlItem { objectName: "testUrlItem"; width: list.width }
            PortItem { objectName: "portItem"; width: list.width }
            HostsItem { objectName: "hostsItem"; width: list.width }
            Ipv6Item { objectName: "ipv6Item"; width: list.width }
            AllowLanItem { objectName: "allowLanItem"; width: list.width }
            UnifiedDelayItem { objectName: "unifiedDelayItem"; width: list.width }
            AppendSystemDnsItem { objectName: "appendSystemDnsItem"; width: list.width }
            FindProcessItem { objectName: "findProcessItem"; width: list.width }
            TcpConcurrentItem { objectName: "tcpConcurrentItem"; width: list.width }
            GeodataLoaderItem { objectName: "geodataLoaderItem"; width: list.width }
            ExternalControllerItem { objectName: "externalControllerItem"; width: list.width }
        }
    }
}
