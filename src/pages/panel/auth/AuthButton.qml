import QtQuick
import QtQuick.Controls
import Vantorel.Components

// A full-width button of the sign-in pages: filled, or outlined; while busy
// it shows a small spinner and takes no presses.
Button {
    id: root

    property bool busy: false
    property bool outlined: false

    implicitHeight: 56
    enabled: !root.busy
    font.pixelSize: Theme.titleMedium.pixelSize
    font.weight: Font.DemiBold

    background: Rectangle {
        radius: 16
        color: root.outlined ? "transparent" : Theme.primary
        opacity: root.outlined || root.enabled ? 1 : 0.6
        border.width: root.outlined ? 1.5 : 0
        border.color: Theme.primary
    }
    contentItem: Item {
        implicitHeight: 24
        Text {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            visible: !root.busy
            text: root.text
            font: root.font
            color: root.outlined ? Theme.primary : Theme.onPrimary
        }
        BusyIndicator {
            objectName: "spinner"
            anchors.centerIn: parent
            visible: root.busy
            running: root.busy
            width: 24
            height: 24
        }
    }
}
