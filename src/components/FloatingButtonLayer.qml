import QtQuick

// The content with a floating button in the bottom-right corner, 16 points in.
Item {
    id: root

    property Item button: null

    onButtonChanged: if (root.button) root.button.parent = buttonSlot
    Item {
        id: buttonSlot
        z: 1
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        width: root.button ? root.button.width : 0
        height: root.button ? root.button.height : 0
    }
}
