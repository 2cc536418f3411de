pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// A selectable plain card holding an icon and a label.
CommonCard {
    id: root

    property string label: ""
    property string iconText: ""

    Row {
        padding: 12
        spacing: 8
        Text {
            textFormat: Text.PlainText
            visible: root.iconText.length > 0
            text: root.iconText
            font.family: Theme.iconFont
            font.pixelSize: 20 * Theme.sizeScale
            color: Theme.primary
        }
        Text {
            textFormat: Text.PlainText
            text: root.label
            font: Theme.bodyMedium
            color: root.foreground
        }
    }
}
