import QtQuick
import Vantorel.Components

// The leading glyph of a settings row.
Text {
    property string glyph: ""

    text: glyph
    font.family: Theme.iconFont
    font.pixelSize: 24
    color: Theme.onSurfaceVariant
}
