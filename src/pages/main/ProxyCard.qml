pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Main

// One proxy of one group: name, type or description, delay badge and, in
// automatic groups, the mark of the user's pin. A tap selects the proxy.
CommonCard {
    id: root

    required property ProxiesViewModel page
    required property string groupName
    required property string name
    required property string type
    required property string desc
    required property int delayKind
    required property string delayText
    required property bool selected
    required property bool pinned
    // ProxyCardType: expand, shrink, min.
    property int cardType: 0
    readonly property real bodyMediumHeight: Theme.bodyMediumHeight
    readonly property real bodySmallHeight: Theme.measureText("X", Theme.bodySmall).height
    readonly property real labelSmallHeight: Theme.measureText("X", Theme.labelSmall).height

    objectName: "proxyCard:" + root.groupName + "." + root.name
    isSelected: root.selected
    onClicked: root.page.selectProxy(root.groupName, root.name)

    Item {
        width: root.width
        height: root.height

        Column {
            x: 12
            width: parent.width - 24
            anchors.verticalCenter: parent.verticalCenter
            spacing: 0

            Item {
                width: parent.width
                height: root.cardType === 2 ? root.bodyMediumHeight : 2 * root.bodyMediumHeight
                Text {
                    objectName: "cardName"
                    textFormat: Text.PlainText
                    anchors.fill: parent
                    text: root.name
                    font: Theme.bodyMedium
                    color: root.foreground
                    elide: Text.ElideRight
                    wrapMode: Text.WrapAnywhere
                    maximumLineCount: root.cardType === 2 ? 1 : 2
                }
            }
            Item {
                width: 1
                height: 8
            }
            // expand: the description, then the badge on its own line.
            Text {
                objectName: "cardDesc"
                textFormat: Text.PlainText
                visible: root.cardType === 0
                width: parent.width
                height: root.bodySmallHeight
                text: root.desc
                font: Theme.bodySmall
                color: Theme.alpha(root.foreground, 204 / 255)
                elide: Text.ElideRight
            }
            Item {
                visible: root.cardType === 0
                width: 1
                height: 6
            }
            // The badge of the other layout is given no kind, so it makes no view.
            ProxyDelayBadge {
                visible: root.cardType === 0
                height: root.labelSmallHeight
                delayKind: root.cardType === 0 ? root.delayKind : -1
                delayText: root.delayText
                onTest: root.page.testCard(root.groupName, root.name)
            }
            // shrink and min: the type and the badge on one line.
            Item {
                visible: root.cardType !== 0
                width: parent.width
                height: root.bodySmallHeight
                Text {
                    objectName: "cardType"
                    textFormat: Text.PlainText
                    anchors.left: parent.left
                    anchors.right: lineBadge.left
                    anchors.rightMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.type
                    font: Theme.bodySmall
                    color: Theme.alpha(root.foreground, 204 / 255)
                    elide: Text.ElideRight
                }
                ProxyDelayBadge {
                    id: lineBadge
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    height: root.labelSmallHeight
                    delayKind: root.cardType !== 0 ? root.delayKind : -1
                    delayText: root.delayText
                    onTest: root.page.testCard(root.groupName, root.name)
                }
            }
        }

        Rectangle {
            objectName: "pinMark"
            visible: root.pinned
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 8
            width: 8
            height: 8
            radius: 4
            color: "transparent"
            border.width: 4
            border.color: Theme.secondaryContainer
        }
    }
}
