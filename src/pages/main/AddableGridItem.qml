pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vantorel.Components

// A card of the add sheet: the card itself ignores input; its add button adds it.
Item {
    id: root

    default property alias content: holder.data

    signal addRequested

    Item {
        id: holder
        anchors.fill: parent
        enabled: false
    }

    RoundButton {
        objectName: "addButton"
        width: 24
        height: 24
        x: root.width - 24 + 8
        y: -8
        padding: 0
        font.family: Theme.iconFont
        font.pixelSize: 20 * Theme.sizeScale
        text: "\ue145"
        palette.buttonText: Theme.onPrimary
        background: Rectangle { radius: 12; color: Theme.primary }
        onClicked: root.addRequested()
    }
}
