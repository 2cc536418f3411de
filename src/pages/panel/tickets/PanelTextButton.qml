import QtQuick
import QtQuick.Controls
import Vantorel.Components

// A flat text button with an icon before its label, in the accent colour.
AbstractButton {
    id: root

    property string glyph
    property string label
    property color tint: Theme.primary

    leftPadding: 12
    rightPadding: 12
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: 40
    focusPolicy: Qt.NoFocus
    background: Rectangle {
        radius: 20
        color: root.pressed ? Theme.alpha(root.tint, 0.12) : "transparent"
    }
    contentItem: Row {
        spacing: 6
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: root.glyph
            font.family: Theme.iconFont
            font.pixelSize: 18 * Theme.sizeScale
            color: root.tint
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            font.pixelSize: Theme.labelLarge.pixelSize
            font.weight: Font.Medium
            color: root.tint
        }
    }
}
