import QtQuick
import QtQuick.Controls
import Vantorel.Components

// The square header button of the store pages; a tap anywhere on it counts.
Button {
    id: root

    property string glyph: "\ue5c4"
    property color iconColor: Theme.onSurface
    property color backgroundColor: Theme.dark ? Qt.rgba(1, 1, 1, 0.10) : Qt.rgba(1, 1, 1, 0.6)
    property color borderColor: Theme.dark ? Qt.rgba(1, 1, 1, 0.18) : Qt.rgba(0, 0, 0, 0.08)
    property real turn: 0

    implicitWidth: 44
    implicitHeight: 44
    background: Rectangle {
        radius: 14
        color: root.backgroundColor
        border.width: 1.5
        border.color: root.borderColor
    }
    contentItem: Text {
        textFormat: Text.PlainText
        text: root.glyph
        rotation: root.turn
        font.family: Theme.iconFont
        font.pixelSize: 22 * Theme.sizeScale
        color: root.iconColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
