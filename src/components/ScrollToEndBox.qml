pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// Keeps a growing list at its last entry while `autoScrollToEnd` is on; a
// scroll by the user calls userScrolled (not the box's own animation).
Item {
    id: root

    required property Flickable flickable
    property bool autoScrollToEnd: false
    property int itemCount: 0
    // Changes whenever the items do (also when their number stays, at a cap).
    property int itemsRevision: 0
    // The list shows its last entry at the top: its end is the top.
    property bool reversed: false
    readonly property bool scrolling: scrollAnimation.running
    readonly property real endY: root.reversed ? root.flickable.originY
        : Math.max(0, root.flickable.contentHeight - root.flickable.height) + root.flickable.originY
    signal userScrolled()

    onAutoScrollToEndChanged: if (root.autoScrollToEnd) scrollTimer.restart()
    onItemCountChanged: if (root.autoScrollToEnd) scrollTimer.restart()
    onItemsRevisionChanged: if (root.autoScrollToEnd) scrollTimer.restart()

    // After the current frame, so the list has its new size.
    Timer {
        id: scrollTimer
        interval: 0
        onTriggered: if (root.flickable.contentY !== root.endY) scrollAnimation.restart()
    }
    NumberAnimation {
        id: scrollAnimation
        target: root.flickable
        property: "contentY"
        to: root.endY
        duration: 200
        easing.type: Easing.BezierSpline
        easing.bezierCurve: Theme.scrollToEndCurve
    }
    Connections {
        target: root.flickable
        function onMovementStarted() { root.userScrolled() }
    }
}
