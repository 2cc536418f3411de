import QtQuick
import QtQuick.Controls

// A scroll area that can always be pulled down to refresh; the indicator
// stays while the refresh runs.
Flickable {
    id: root

    property bool refreshing
    signal pulled()

    clip: true
    boundsBehavior: Flickable.DragOverBounds
    // Short content can be pulled too.
    flickableDirection: Flickable.VerticalFlick
    onDragEnded: if (contentY < -64) root.pulled()

    BusyIndicator {
        objectName: "pullIndicator"
        parent: root
        anchors.horizontalCenter: parent.horizontalCenter
        y: 8
        width: 32
        height: 32
        running: root.refreshing || root.contentY < -24
        visible: running
    }
}
