pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// A group's icon: a data URI, a file or an address, loaded through the app's
// image provider; the fallback icon while there is none or it cannot be drawn.
Item {
    id: root

    property string source: ""
    property real size: 24
    readonly property bool showsFallback: image.status !== Image.Ready

    implicitWidth: root.size
    implicitHeight: root.size

    Image {
        id: image
        anchors.fill: parent
        sourceSize.width: root.size * 2
        sourceSize.height: root.size * 2
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        source: root.source.length > 0 ? "image://vantorel/" + encodeURIComponent(root.source) : ""
    }
    Text {
        objectName: "fallbackIcon"
        anchors.centerIn: parent
        visible: root.showsFallback
        text: "\ue900"
        font.family: Theme.iconFont
        font.pixelSize: root.size
        color: Theme.onSurfaceVariant
    }
}
