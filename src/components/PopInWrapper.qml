import QtQuick
import Vantorel.Components

// Makes its content appear once: fully opaque from 30 % of the 300 ms pop-in,
// growing from 70 % along the decelerate curve. Later rebindings do not replay it.
Item {
    id: root

    property real progress
    readonly property real popIn: Theme.curveAt(Theme.easeInOut, root.progress)

    implicitWidth: root.childrenRect.width
    implicitHeight: root.childrenRect.height
    opacity: Math.min(1, root.popIn / 0.3)
    scale: 0.7 + 0.3 * Theme.curveAt(Theme.decelerate, root.popIn)

    NumberAnimation on progress {
        id: popAnimation
        from: 0
        to: 1
        duration: Theme.durationMedium
    }
}
