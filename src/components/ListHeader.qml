pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// A section header of settings-style lists; its padding follows the text scale.
Item {
    id: root

    property string title: ""
    property bool scaledTop: false
    readonly property real topPadding: root.scaledTop ? 16 * Theme.sizeScale : Theme.headerPaddingTop

    implicitHeight: label.implicitHeight + root.topPadding + Theme.headerPaddingBottom

    Text {
        id: label
        textFormat: Text.PlainText
        x: Theme.headerPaddingLeft
        y: root.topPadding
        width: root.width - Theme.headerPaddingLeft - Theme.headerPaddingRight - 8
        text: root.title
        font.pixelSize: Theme.labelLarge.pixelSize
        font.weight: Font.DemiBold
        color: Theme.colorAt80Percent(Theme.onSurfaceVariant)
        elide: Text.ElideRight
    }
}
