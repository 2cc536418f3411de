pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Pages.Settings

// The switches of the app's own behaviour, in their fixed order.
SettingsPageFrame {
    id: root
    objectName: "ApplicationSettingsPage"

    titleKey: "application"

    Flickable {
        id: list
        anchors.fill: parent
        clip: true
        contentHeight: rows.implicitHeight + 16
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: rows
            width: list.width
            MinimizeOnExitItem { objectName: "minimizeOnExitItem"; width: list.width }
            AutoLaunchItem { objectName: "autoLaunchItem"; width: list.width }
            SilentLaunchItem { objectName: "silentLaunchItem"; width: list.width }
            AutoRunItem { objectName: "autoRunItem"; width: list.width }
            TabAnimationItem { objectName: "tabAnimationItem"; width: list.width }
            LogcatItem { objectName: "logcatItem"; width: list.width }
            CloseConnectionsItem { objectName: "closeConnectionsItem"; width: list.width }
            ProxyTrafficOnlyItem { objectName: "proxyTrafficOnlyItem"; width: list.width }
        }
    }
}
