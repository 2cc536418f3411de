import QtQuick
import Vantorel.Components

// The badge at the start of a menu row: a rounded square with its icon.
Rectangle {
    id: root

    property string glyph
    property color tint: Theme.primary
    property color background: Theme.alpha(root.tint, 0.12)
    property color borderColor: Theme.alpha(root.tint, 0.22)

    implicitWidth: 40
    implicitHeight: 40
    radius: 12
    color: root.background
    border.width: 1
    border.color: root.borderColor

    Text {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: root.glyph
        font.family: Theme.iconFont
        font.pixelSize: 26 * Theme.sizeScale
        color: root.tint
    }
}
