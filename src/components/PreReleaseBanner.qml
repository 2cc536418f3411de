import QtQuick
import Vantorel.Components

// A "PRE" corner banner over the content while the pre-release flag is set.
Item {
    id: root

    property bool preRelease: false
    default property alias content: body.data

    Item {
        id: body
        anchors.fill: parent
    }
    Rectangle {
        visible: root.preRelease
        width: 120
        height: 20
        x: root.width - 85
        y: 20
        rotation: 45
        color: "#A0B71C1C"
        Text {
            anchors.centerIn: parent
            text: "PRE"
            color: "white"
            font.pixelSize: Theme.labelSmall.pixelSize - 1
            font.bold: true
        }
    }
}
