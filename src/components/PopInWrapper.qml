import QtQuick
import Vantorel.Components

// Makes its content appear once: fully opaque from 30 % of the 300 ms pop-in,
// growing from 70 % along the decelerate curve. Later rebindings do not replay it.
Item {
    id: root

    property real progress

    implicitWidth: root.childrenRect.width
    implicitHeight: root.childrenRect.height
    opacity: Theme.popInOpacity(root.progress)
    scale: Theme.popInScale(root.progress)

    NumberAnimation on progress {
        id: popAnimation
        from: 0
        to: 1
        duration: Theme.durationMedium
    }
}
