import QtQuick
import QtQuick.Controls
import Vantorel.Components

// The account pages' 44-point header button: one icon in a rounded, bordered
// square that takes the tap anywhere.
AbstractButton {
    id: root

    property string glyph
    property color iconColor: Theme.primary
    property color backgroundColor: Theme.dark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(1, 1, 1, 0.75)
    property color borderColor: Theme.dark ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(0, 0, 0, 0.06)

    implicitWidth: 44
    implicitHeight: 44
    focusPolicy: Qt.NoFocus
    background: Rectangle {
        radius: 14
        color: root.backgroundColor
        border.width: 1.5
        border.color: root.borderColor
    }
    contentItem: Text {
        textFormat: Text.PlainText
        text: root.glyph
        font.family: Theme.iconFont
        font.pixelSize: 22 * Theme.sizeScale
        color: root.iconColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
