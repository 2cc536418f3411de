import QtQuick
import QtQuick.Controls
import Vantorel.Components

// A 44-point square button with rounded corners and one icon.
Button {
    id: root

    property string glyph

    implicitWidth: 44
    implicitHeight: 44
    background: Rectangle {
        radius: 14
        color: Theme.dark ? Qt.rgba(1, 1, 1, 0.10) : Qt.rgba(1, 1, 1, 0.6)
        border.width: 1.5
        border.color: Theme.dark ? Qt.rgba(1, 1, 1, 0.18) : Qt.rgba(0, 0, 0, 0.08)
    }
    contentItem: Text {
        textFormat: Text.PlainText
        text: root.glyph
        font.family: Theme.iconFont
        font.pixelSize: 22 * Theme.sizeScale
        color: Theme.onSurface
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
