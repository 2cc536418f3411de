import QtQuick
import QtQuick.Controls
import Vantorel.Components

// A full-width card in its colour: icon, label and a forward arrow; all of it takes the tap.
AbstractButton {
    id: root

    property string glyph
    property string label
    property color tint: Theme.primary

    implicitHeight: 72
    focusPolicy: Qt.NoFocus
    background: Rectangle {
        radius: 16
        color: Theme.alpha(root.tint, Theme.dark ? 0.10 : 0.07)
        border.width: 1.5
        border.color: Theme.alpha(root.tint, 0.30)
    }
    contentItem: Item {
        Rectangle {
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            width: 44
            height: 44
            radius: 12
            color: Theme.alpha(root.tint, 0.15)
            Text {
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: root.glyph
                font.family: Theme.iconFont
                font.pixelSize: 22 * Theme.sizeScale
                color: root.tint
            }
        }
        Text {
            textFormat: Text.PlainText
            x: 14 + 44 + 16
            width: parent.width - x - 16 - 16 - 8
            anchors.verticalCenter: parent.verticalCenter
            elide: Text.ElideRight
            text: root.label
            font.pixelSize: Theme.titleMedium.pixelSize
            font.bold: true
            color: root.tint
        }
        Text {
            x: parent.width - 16 - width
            anchors.verticalCenter: parent.verticalCenter
            text: "\ue5e1"
            font.family: Theme.iconFont
            font.pixelSize: 16 * Theme.sizeScale
            color: root.tint
        }
    }
}
