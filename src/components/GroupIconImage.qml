pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// A group's icon: a data URI, a file or an address, loaded through the app's
// image provider; the fallback icon while there is none or it cannot be drawn.
CachedFileImage {
    id: root

    property string source: ""
    property real size: 24

    implicitWidth: root.size
    implicitHeight: root.size
    url: root.source
    Text {
        objectName: "fallbackIcon"
        anchors.centerIn: parent
        text: "\ue900"
        font.family: Theme.iconFont
        font.pixelSize: root.size
        color: Theme.onSurfaceVariant
    }
}
