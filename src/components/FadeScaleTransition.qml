import QtQuick
import Vantorel.Components

// Content coming into view: opacity and a 0.7 to 1 scale follow `progress` (0..1).
Item {
    id: root

    property real progress: 1
    readonly property real eased: Theme.curveAt(Theme.decelerate, root.progress)

    implicitWidth: root.childrenRect.width
    implicitHeight: root.childrenRect.height
    opacity: Theme.curveAt(Theme.easeInOut, root.progress)
    scale: 0.7 + 0.3 * root.eased
}
