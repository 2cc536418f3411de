import QtQuick
import Vantorel.Components

// A pager button of the order history: accent while it can act, faint and
// deaf to taps otherwise.
Rectangle {
    id: root

    property string glyph
    property bool active: true
    signal tapped()

    width: 32
    height: 32
    radius: 10
    color: root.active ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.12)
        : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.06)
    Text {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: root.glyph
        font.family: Theme.iconFont
        font.pixelSize: 20 * Theme.sizeScale
        color: root.active ? Theme.primary : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.35)
    }
    TapHandler {
        enabled: root.active
        onTapped: root.tapped()
    }
}
