pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// A selectable plain card holding a text.
CommonCard {
    id: root

    property string label: ""

    Text {
        textFormat: Text.PlainText
        padding: 12
        text: root.label
        font: Theme.bodyMedium
        color: root.foreground
    }
}
