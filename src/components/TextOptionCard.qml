pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// A selectable plain card holding a text.
CommonCard {
    id: root

    property string text: ""

    Text {
        padding: 12
        text: root.text
        font: Theme.bodyMedium
        color: root.foreground
    }
}
