import QtQuick
import Vantorel.Components

// A round inverse-primary badge with a check mark.
Rectangle {
    implicitWidth: 24
    implicitHeight: 24
    radius: width / 2
    color: Theme.inversePrimary
    Behavior on color { ColorAnimation { duration: 200 } }
    Text {
        anchors.centerIn: parent
        text: "\ue5ca"
        font.family: Theme.iconFont
        font.pixelSize: 16 * Theme.sizeScale
        color: Theme.onPrimaryContainer
    }
}
