pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// The turning arrow of fold-out sections: half a turn when expanded.
Text {
    id: root

    property bool expanded: false
    property real turn: root.expanded ? 0.5 : 0

    font.family: Theme.iconFont
    font.pixelSize: 24
    color: Theme.onSurfaceVariant
    text: "\ue5cf"
    rotation: root.turn * 360

    Behavior on turn {
        id: turnBehavior
        enabled: root.ready
        NumberAnimation {
            duration: Theme.durationShort
            easing.type: Easing.BezierSpline
            easing.bezierCurve: Theme.fastOutSlowIn
        }
    }

    property bool ready: false
    Component.onCompleted: root.ready = true
}
