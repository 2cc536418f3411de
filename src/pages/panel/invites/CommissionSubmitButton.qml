import QtQuick
import QtQuick.Controls
import Vantorel.Components

// The sheets' submit button: a white spinner and no taps while busy.
Button {
    id: root

    property bool busy
    property string label

    height: 52
    enabled: !root.busy
    background: Rectangle {
        radius: 14
        color: Theme.primary
        opacity: root.busy ? 0.7 : 1
    }
    contentItem: Item {
        BusyIndicator {
            objectName: "submitSpinner"
            anchors.centerIn: parent
            visible: root.busy
            running: root.busy
            width: 20
            height: 20
            padding: 0
        }
        Text {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            visible: !root.busy
            text: root.label
            font.pixelSize: Theme.bodyProminent.pixelSize
            font.bold: true
            color: "white"
        }
    }
}
