pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components

// The frame of sheet content, adapted to the form the sheet was given: a
// drag handle and a header on a bottom sheet; a page header otherwise.
Item {
    id: root

    // The route that shows the sheet; its kind is the sheet's type.
    property OverlayRoute route: null
    property string title
    default property alias body: bodyHolder.data
    property alias actions: actionRow.data
    readonly property bool bottomSheet: root.route !== null && root.route.kind === OverlayRoute.BottomSheet

    implicitWidth: 360
    implicitHeight: root.bottomSheet ? column.implicitHeight : 640

    Column {
        id: column
        width: root.width

        Item {
            width: parent.width
            height: 36
            visible: root.bottomSheet

            Rectangle {
                objectName: "dragHandle"
                anchors.horizontalCenter: parent.horizontalCenter
                y: 16
                width: 32
                height: 4
                radius: 2
                color: Theme.onSurfaceVariant
            }
        }

        Item {
            width: parent.width
            height: 56

            ToolButton {
                id: closeButton
                anchors.left: parent.left
                anchors.leftMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                visible: !root.bottomSheet && root.route !== null
                font.family: Theme.iconFont
                font.pixelSize: 24
                text: root.route !== null && root.route.kind === OverlayRoute.Page ? "\ue5c4" : "\ue5cd"
                onClicked: root.route?.close()
            }

            Text {
                anchors.left: closeButton.visible ? closeButton.right : parent.left
                anchors.leftMargin: root.bottomSheet ? 8 : 12
                anchors.right: actionRow.left
                anchors.verticalCenter: parent.verticalCenter
                text: root.title
                font: Theme.titleLarge
                color: Theme.onSurface
                elide: Text.ElideRight
            }

            Row {
                id: actionRow
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
            }
        }

        Item {
            id: bodyHolder
            width: parent.width
            height: root.bottomSheet ? bodyHolder.childrenRect.height : root.height - 56
            implicitHeight: bodyHolder.childrenRect.height
        }
    }
}
