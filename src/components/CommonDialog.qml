pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// The frame of every dialog: a title line, the content in a box of at most
// 300 by 500 (window less 40) that scrolls, and the actions at the bottom right.
Rectangle {
    id: root

    property string title
    default property alias content: contentColumn.data
    property alias actions: actionRow.data
    property real contentPadding: 24
    readonly property size box: OverlayGeometry.dialogContentSize(root.Window.width, root.Window.height)

    implicitWidth: root.box.width + 2 * root.contentPadding
    implicitHeight: layout.implicitHeight + 2 * root.contentPadding
    radius: 28
    color: Theme.surfaceContainerHigh

    Column {
        id: layout
        x: root.contentPadding
        y: root.contentPadding
        width: root.box.width
        spacing: 16

        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: root.title
            font: Theme.headlineSmall
            color: Theme.onSurface
            elide: Text.ElideRight
        }

        Flickable {
            width: parent.width
            height: Math.min(contentColumn.implicitHeight, root.box.height - 120)
            contentHeight: contentColumn.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: contentColumn
                width: parent.width
                spacing: 8
            }
        }

        Row {
            id: actionRow
            anchors.right: parent.right
            spacing: 4
        }
    }
}
