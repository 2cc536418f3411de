pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// A one-line value at the bottom of a one-row dashboard card.
Text {
    textFormat: Text.PlainText
    font.pixelSize: Theme.bodyMedium.pixelSize + 1
    color: Theme.alpha(Theme.onSurface, 0.8)
    elide: Text.ElideRight
    maximumLineCount: 1
    verticalAlignment: Text.AlignBottom
}
