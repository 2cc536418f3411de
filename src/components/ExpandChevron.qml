pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// The turning arrow of fold-out sections: half a turn when expanded. Created
// expanded, it starts turned; a change turns it over 200 ms, reversing from
// where it stands when toggled again.
Text {
    id: root

    property bool expanded: false
    property real progress: root.expanded ? 1 : 0
    readonly property real turn: 0.5 * Theme.curveAt(Theme.fastOutSlowIn, root.progress)

    font.family: Theme.iconFont
    font.pixelSize: 24 * Theme.sizeScale
    color: Theme.onSurfaceVariant
    text: "\ue5cf"
    rotation: root.turn * 360

    Behavior on progress {
        enabled: root.ready
        NumberAnimation { duration: Theme.durationShort }
    }

    property bool ready: false
    Component.onCompleted: root.ready = true
}
