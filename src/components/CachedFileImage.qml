pragma ComponentBehavior: Bound
import QtQuick

// An image named by a URL, kept in the app's file cache (a stale file shows
// while it is refreshed) and downloaded through the app's proxy choice with a
// size limit; the fallback shows while there is no file and when it cannot
// be drawn. SVG addresses are drawn as vector pictures.
Item {
    id: root

    property string url: ""
    // The fallback view: the children of the image.
    default property alias fallback: fallbackHolder.data
    readonly property bool showsFallback: image.status !== Image.Ready

    Image {
        id: image
        objectName: "cachedImage"
        anchors.fill: parent
        sourceSize.width: root.width * 2
        sourceSize.height: root.height * 2
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        visible: !root.showsFallback
        source: root.url.length > 0 ? "image://vantorel/" + encodeURIComponent(root.url) : ""
    }
    Item {
        id: fallbackHolder
        anchors.fill: parent
        visible: root.showsFallback
    }
}
