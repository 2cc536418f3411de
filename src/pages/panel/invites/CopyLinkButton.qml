import QtQuick
import QtQuick.Controls
import Vantorel.Components

// A full-width outlined button tinted in its colour, with an icon and a label.
AbstractButton {
    id: root

    property string glyph
    property string label
    property color tint: Theme.primary

    implicitHeight: 46
    focusPolicy: Qt.NoFocus
    background: Rectangle {
        radius: 14
        color: Theme.alpha(root.tint, root.pressed ? 0.18 : 0.10)
        border.width: 1.5
        border.color: Theme.alpha(root.tint, 0.30)
    }
    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: 8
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
                font.weight: Font.DemiBold
                color: root.tint
            }
        }
    }
}
