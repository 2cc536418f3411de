pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vantorel.Components
import Vantorel.Pages.Settings

// One landing entry: the radio mark of the active id, the title with the
// type badge, the address and the menu. Highlighted only while it is the
// active entry of an enabled landing proxy.
AbstractButton {
    id: root

    required property LandingProxyModel page
    required property int index
    property string title: ""
    property string address: ""
    property string typeLabel: ""
    property bool isActive: false
    property bool highlighted: false

    implicitHeight: Math.max(texts.implicitHeight + 28, 64)
    onClicked: root.page.select(root.index)

    background: Rectangle {
        radius: 16
        color: root.highlighted ? Theme.alpha(Theme.primary, 0.06) : Theme.surfaceContainerLow
        border.width: root.highlighted ? 2 : 1.5
        border.color: root.highlighted ? Theme.primary : Theme.outlineVariant
    }

    Item {
        anchors.fill: parent

        Rectangle {
            id: radio
            objectName: "radioMark"
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            radius: 10
            color: "transparent"
            border.width: 2
            border.color: root.highlighted ? Theme.primary : Theme.onSurfaceVariant
            Rectangle {
                anchors.centerIn: parent
                width: 10
                height: 10
                radius: 5
                visible: root.isActive
                color: radio.border.color
            }
        }

        Column {
            id: texts
            anchors.left: radio.right
            anchors.leftMargin: 14
            anchors.right: menu.left
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            Row {
                width: parent.width
                spacing: 8
                Text {
                    id: titleText
                    objectName: "tileTitle"
                    textFormat: Text.PlainText
                    width: Math.min(implicitWidth, parent.width - badge.width - 8)
                    text: root.title
                    font: Theme.titleMedium
                    color: Theme.onSurface
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Rectangle {
                    id: badge
                    objectName: "typeBadge"
                    anchors.verticalCenter: titleText.verticalCenter
                    width: badgeText.implicitWidth + 12
                    height: badgeText.implicitHeight + 4
                    radius: 6
                    color: Theme.secondaryContainer
                    Text {
                        id: badgeText
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        text: root.typeLabel
                        font: Theme.labelSmall
                        color: Theme.onSecondaryContainer
                    }
                }
            }
            Text {
                objectName: "tileAddress"
                textFormat: Text.PlainText
                width: parent.width
                text: root.address
                font: Theme.bodySmall
                color: Theme.onSurfaceVariant
                wrapMode: Text.WrapAnywhere
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }

        CommonPopupBox {
            id: menu
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: menuButton.width
            height: menuButton.height
            popup: Qt.createComponent(Qt.resolvedUrl("LandingTileMenu.qml"))
            popupProperties: ({ page: root.page, index: root.index })

            AppBarIconButton {
                id: menuButton
                objectName: "tileMenuButton"
                iconText: "more_vert"
                onClicked: menu.open(Qt.point(0, 0))
            }
        }
    }
}
