pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vantorel.Components
import Vantorel.Pages.Main

// The header of one group in the list layout: icon, name, type and the
// displayed selection; when unfolded, locate and delay test; the fold button.
CommonCard {
    id: root

    required property ProxiesViewModel page
    // name, type, selected, icon, unfolded, index (from the view model).
    required property var header
    // Tells this header's delay-test flag from the other copy's (sticky or list).
    required property string headerKey
    readonly property string groupName: root.header.name ?? ""
    readonly property bool unfolded: root.header.unfolded ?? false
    // As a plain list, whose indexOf QML knows.
    readonly property var testingList: root.page.testingGroups
    readonly property bool testing: root.testingList.indexOf(root.groupName + "\n" + root.headerKey) >= 0
    readonly property real damped: Theme.shrinkScale
    signal fold(string name)
    signal locate(string name)

    objectName: "groupHeader:" + root.headerKey + ":" + root.groupName
    type: CommonCard.Type.Filled
    radius: 36 * root.damped
    height: root.page.headerHeight
    onClicked: root.fold(root.groupName)

    Item {
        width: root.width
        height: root.height

        Row {
            id: leading
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 16
            visible: root.page.iconStyle !== 0

            GroupIconImage {
                visible: root.page.iconStyle === 2
                size: root.height - 8
                source: root.header.icon ?? ""
            }
            Rectangle {
                visible: root.page.iconStyle === 1
                width: root.height - 24
                height: root.height - 24
                radius: 12
                color: Theme.secondaryContainer
                GroupIconImage {
                    anchors.centerIn: parent
                    size: Math.max(8, parent.height - 2 * 12 * root.damped)
                    source: root.header.icon ?? ""
                }
            }
        }

        Column {
            anchors.left: leading.visible ? leading.right : parent.left
            anchors.leftMargin: 16
            anchors.right: trailing.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            Text {
                objectName: "groupName"
                textFormat: Text.PlainText
                width: parent.width
                text: root.groupName
                font: Theme.titleMedium
                color: Theme.onSurface
                elide: Text.ElideRight
            }
            Text {
                objectName: "groupLine"
                textFormat: Text.PlainText
                width: parent.width
                text: (root.header.type ?? "") + ((root.header.selected ?? "") !== "" ? " · " + root.header.selected : "")
                font: Theme.labelMedium
                color: Theme.alpha(Theme.onSurfaceVariant, 204 / 255)
                elide: Text.ElideRight
            }
        }

        Row {
            id: trailing
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter

            AppBarIconButton {
                objectName: "locateButton"
                visible: root.unfolded
                anchors.verticalCenter: parent.verticalCenter
                iconText: "\ue39e"
                onClicked: root.locate(root.groupName)
            }
            Item { visible: root.unfolded; width: 2; height: 1 }
            Item {
                visible: root.unfolded
                anchors.verticalCenter: parent.verticalCenter
                width: testButton.implicitWidth
                height: testButton.implicitHeight
                AppBarIconButton {
                    id: testButton
                    objectName: "groupTestButton"
                    visible: !root.testing
                    iconText: "\uebca"
                    onClicked: root.page.testGroup(root.groupName, root.headerKey)
                }
                BusyIndicator {
                    objectName: "groupTesting"
                    anchors.centerIn: parent
                    visible: root.testing
                    running: root.testing
                    width: 20
                    height: 20
                    padding: 0
                }
            }
            Item { width: 6; height: 1 }
            AbstractButton {
                objectName: "foldButton"
                anchors.verticalCenter: parent.verticalCenter
                width: 28
                height: 28
                padding: 2
                background: Rectangle {
                    radius: width / 2
                    color: Theme.secondaryContainer
                }
                contentItem: Text {
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    text: root.unfolded ? "\ue316" : "\ue313"
                    font.family: Theme.iconFont
                    font.pixelSize: 24 * Theme.sizeScale
                    color: Theme.onSecondaryContainer
                }
                onClicked: root.fold(root.groupName)
            }
        }
    }
}
