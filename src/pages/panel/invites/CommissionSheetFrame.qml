import QtQuick
import Vantorel.Components

// The panel of a commission sheet: the handle, the title and the body; a
// drag down on it closes the sheet.
Rectangle {
    id: root

    property OverlayRoute route
    property string title
    default property alias body: holder.data

    implicitHeight: holder.childrenRect.height + 44 + 20 + titleText.implicitHeight + 16 + 24
    color: Theme.dark ? "#1C1C1E" : "white"
    radius: 24

    // Square lower corners: only the top ones are rounded.
    Rectangle {
        width: parent.width
        height: root.radius
        anchors.bottom: parent.bottom
        color: root.color
    }

    DragHandler {
        id: drag
        target: null
        xAxis.enabled: false
        onActiveChanged: if (!active && drag.translation.y > 60) root.route.dismiss()
    }

    Rectangle {
        objectName: "sheetHandle"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 12
        width: 40
        height: 4
        radius: 2
        color: Theme.alpha(Theme.onSurfaceVariant, 0.3)
    }
    Text {
        id: titleText
        textFormat: Text.PlainText
        x: 24
        y: 36
        text: root.title
        font.pixelSize: Theme.titlePage.pixelSize
        font.bold: true
        color: Theme.onSurface
    }
    Item {
        id: holder
        x: 24
        anchors.top: titleText.bottom
        anchors.topMargin: 16
        width: root.width - 48
        height: childrenRect.height
    }
}
