import QtQuick
import QtQuick.Controls.Basic
import Vantorel.Components

// A compact icon button for app bars, sized scaleSize(40), padding 4 left and right.
AbstractButton {
    id: root

    property string iconText: ""

    leftPadding: 4
    rightPadding: 4
    implicitWidth: 40 * Theme.sizeScale
    implicitHeight: 40 * Theme.sizeScale
    background: Rectangle {
        radius: width / 2
        color: root.down ? Theme.alpha(Theme.onSurface, 0.12) : root.hovered ? Theme.alpha(Theme.onSurface, 0.08) : "transparent"
    }
    contentItem: Text {
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: root.iconText
        font.family: Theme.iconFont
        font.pixelSize: 22 * Theme.sizeScale
        color: Theme.onSurfaceVariant
    }
}
