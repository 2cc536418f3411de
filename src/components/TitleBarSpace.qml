import QtQuick

// Keeps the content out of the window's transparent 28-point title-bar strip.
Item {
    id: root

    default property alias content: body.data

    Item {
        id: body
        y: 28
        width: root.width
        height: root.height - 28
    }
}
