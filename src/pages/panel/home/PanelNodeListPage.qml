pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components
import Vantorel.Shell
import Vantorel.Pages.Panel

// The subscription's nodes: pick one, test their delays, switch global mode,
// sync the subscription.
Item {
    id: root
    objectName: "PanelNodeListPage"

    property RouteHandle closeRoute
    readonly property PanelNodeListModel model: nodes

    function close() {
        if (root.closeRoute)
            root.closeRoute.close()
    }

    PanelNodeListModel {
        id: nodes
        onCloseRequested: root.close()
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    PanelPageHeader {
        id: header
        x: 12
        width: parent.width - 24
        height: 64
        plainButtons: true
        titleLines: 2
        title: L10n.text("panelNodeListTitle", L10n.revision)
        onBack: root.close()
        BusyIconButton {
            objectName: "syncButton"
            glyph: "\ue627"
            busy: nodes.syncing
            onClicked: nodes.sync()
        }
        BusyIconButton {
            objectName: "testButton"
            glyph: "\ue9e4"
            busy: nodes.testing
            onClicked: nodes.runDelayTest()
        }
    }

    Rectangle {
        id: globalRow
        objectName: "globalModeRow"
        anchors.top: header.bottom
        x: 16
        width: parent.width - 32
        height: 68
        radius: 18
        color: nodes.globalMode ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.12) : Theme.surfaceContainer
        border.width: 1.5
        border.color: nodes.globalMode ? Theme.primary : Theme.outlineVariant
        Behavior on color { ColorAnimation { duration: 220 } }
        Behavior on border.color { ColorAnimation { duration: 220 } }
        Text {
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            text: "\ue80b"
            font.family: Theme.iconFont
            font.pixelSize: 24 * Theme.sizeScale
            color: Theme.primary
        }
        Column {
            x: 52
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 52 - 76
            Text {
                text: L10n.text("panelGlobalMode", L10n.revision)
                font.pixelSize: Theme.bodyProminent.pixelSize
                font.weight: Font.DemiBold
                color: Theme.onSurface
            }
            Text {
                objectName: "globalModeDesc"
                textFormat: Text.PlainText
                width: parent.width
                elide: Text.ElideRight
                text: nodes.globalMode ? L10n.text("panelGlobalModeDesc", L10n.revision) : L10n.text("panelRulesModeDesc", L10n.revision)
                font.pixelSize: Theme.bodySmall.pixelSize
                color: Theme.onSurfaceVariant
            }
        }
        Switch {
            objectName: "globalModeSwitch"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            checked: nodes.globalMode
            onToggled: nodes.toggleGlobalMode(checked)
        }
    }

    Column {
        objectName: "noNodesView"
        visible: nodes.count === 0
        anchors.centerIn: list
        spacing: 10
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: "\ue2c1"; font.family: Theme.iconFont; font.pixelSize: 56 * Theme.sizeScale; color: Theme.onSurfaceVariant }
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: L10n.text("panelNoNodes", L10n.revision); font.pixelSize: Theme.titleMedium.pixelSize; font.weight: Font.DemiBold; color: Theme.onSurface }
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: L10n.text("panelNoNodesDesc", L10n.revision); font.pixelSize: Theme.bodyCompact.pixelSize; color: Theme.onSurfaceVariant }
    }

    ListView {
        id: list
        objectName: "nodeList"
        anchors.top: globalRow.bottom
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        visible: nodes.count > 0
        spacing: 10
        model: nodes
        reuseItems: true
        delegate: PanelNodeItem {
            x: 16
            width: list.width - 32
            onPicked: index => nodes.pick(index)
        }
    }
}
