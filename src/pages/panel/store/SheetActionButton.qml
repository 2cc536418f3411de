import QtQuick
import QtQuick.Controls
import Vantorel.Components

// A secondary button of the order sheet: its label, or a ring while busy.
Button {
    id: root

    property string label
    property color tint: Theme.primary
    property bool busy: false

    height: 44
    background: Rectangle {
        radius: 12
        color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.10)
        border.width: 1
        border.color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.30)
        opacity: root.enabled ? 1 : 0.5
    }
    contentItem: Item {
        Text {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            visible: !root.busy
            text: root.label
            font.pixelSize: Theme.labelLarge.pixelSize
            font.bold: true
            color: root.tint
        }
        BusyIndicator {
            anchors.centerIn: parent
            visible: root.busy
            running: root.busy
            width: 22
            height: 22
        }
    }
}
