pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// The frame of sheet content, adapted to the form the sheet was given: a
// drag handle and a header on a bottom sheet; the page frame (PageScaffold)
// on a side sheet and a page. The body and the actions move into the frame
// of the form.
Item {
    id: root

    // The route that shows the sheet; its kind is the sheet's type.
    property OverlayRoute route: null
    property string title
    default property alias body: bodyHolder.data
    property alias actions: actionRow.data
    readonly property bool bottomSheet: root.route !== null && root.route.kind === OverlayRoute.BottomSheet
    // The room the body has in the frame of its form.
    readonly property real bodyWidth: bodyHolder.width
    readonly property real bodyHeight: root.bottomSheet ? root.height - 92 : pageBody.height

    implicitWidth: 360
    implicitHeight: root.bottomSheet ? column.implicitHeight : 640

    Column {
        id: column
        width: root.width
        visible: root.bottomSheet

        Item {
            width: parent.width
            height: 36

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

            Text {
                textFormat: Text.PlainText
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.right: bottomActions.left
                anchors.verticalCenter: parent.verticalCenter
                text: root.title
                font: Theme.titleLarge
                color: Theme.onSurface
                elide: Text.ElideRight
            }

            Item {
                id: bottomActions
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                width: actionRow.width
                height: actionRow.height
            }
        }

        Item {
            id: bottomBody
            width: parent.width
            height: bodyHolder.implicitHeight
        }
    }

    PageScaffold {
        id: page
        objectName: "sheetPage"
        anchors.fill: parent
        visible: !root.bottomSheet
        title: root.title
        hasOnBack: root.route !== null
        onBack: root.route?.back()
        actions: Item {
            id: pageActions
            width: actionRow.width
            height: actionRow.height
        }

        Item {
            id: pageBody
            anchors.fill: parent
        }
    }

    Item {
        id: bodyHolder
        parent: root.bottomSheet ? bottomBody : pageBody
        width: parent ? parent.width : 0
        height: root.bottomSheet ? bodyHolder.implicitHeight : (parent ? parent.height : 0)
        implicitHeight: bodyHolder.childrenRect.height
    }

    Row {
        id: actionRow
        parent: root.bottomSheet ? bottomActions : pageActions
    }
}
