pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// The scroll behaviour of the app's lists: the list stops at its ends (no
// overscroll), and on the desktop platforms a vertically scrolling list gets
// the app's scrollbar, shown only while it scrolls.
Item {
    id: root

    property Flickable flickable: null
    readonly property bool desktop: Qt.platform.os === "linux" || Qt.platform.os === "osx"
                                    || Qt.platform.os === "macos" || Qt.platform.os === "windows"
    readonly property bool vertical: root.flickable !== null
                                     && (root.flickable.flickableDirection === Flickable.VerticalFlick
                                         || (root.flickable.flickableDirection === Flickable.AutoFlickDirection
                                             && root.flickable.contentWidth <= root.flickable.width))
    readonly property bool showsScrollbar: root.desktop && root.vertical

    width: 0
    height: 0

    Binding {
        target: root.flickable
        property: "boundsBehavior"
        value: Flickable.StopAtBounds
        when: root.flickable !== null
    }
    Binding {
        target: root.flickable
        property: "boundsMovement"
        value: Flickable.StopAtBounds
        when: root.flickable !== null
    }

    CommonScrollbar {
        id: bar
        objectName: "appScrollbar"
        orientation: Qt.Vertical
        visible: root.showsScrollbar
        parent: root.showsScrollbar ? root.flickable : root
        x: root.flickable ? root.flickable.width - bar.width : 0
        height: root.flickable ? root.flickable.height : 0
        size: root.flickable ? root.flickable.visibleArea.heightRatio : 0
        position: root.flickable ? root.flickable.visibleArea.yPosition : 0
        active: root.flickable !== null && (root.flickable.moving || bar.pressed)
        onPositionChanged: {
            if (bar.pressed && root.flickable)
                root.flickable.contentY = bar.position * root.flickable.contentHeight + root.flickable.originY;
        }
    }
}
