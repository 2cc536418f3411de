pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// The floating delay-test button: a tap while its press animation moves is
// ignored; otherwise the icon turns forward, the action runs, and the icon
// turns back when `finished()` is called.
CommonFloatingActionButton {
    id: root

    // Running between a tap and the end of its action.
    readonly property bool busy: forward.running || root.waiting
    property bool waiting: false
    signal run()

    function finished() {
        root.waiting = false;
        if (root.visible)
            back.start();
        else
            root.progress = 0;
    }

    property real progress: 0
    iconText: "\uebca"
    transform: Scale {
        origin.x: root.width / 2
        origin.y: root.height / 2
        xScale: 1 - 0.08 * root.progress
        yScale: 1 - 0.08 * root.progress
    }
    opacity: 1 - 0.3 * root.progress

    onClicked: {
        if (forward.running || back.running)
            return;
        root.waiting = true;
        forward.start();
        root.run();
    }

    NumberAnimation {
        id: forward
        target: root
        property: "progress"
        to: 1
        duration: 200
        easing.type: Easing.OutCubic
    }
    NumberAnimation {
        id: back
        target: root
        property: "progress"
        to: 0
        duration: 200
        easing.type: Easing.InCubic
    }
}
