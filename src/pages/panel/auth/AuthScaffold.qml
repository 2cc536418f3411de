import QtQuick
import Vantorel.Components

// The sign-in pages' background: the primary colour over the base, strong in
// two corners and faint across the middle.
Item {
    id: root
    clip: true

    default property alias content: holder.data
    readonly property color base: Theme.dark ? "#0B111D" : "#FFFFFF"
    readonly property var opacities: Theme.dark ? [0.25, 0.12, 0.25] : [0.45, 0.08, 0.35]

    function stop(index: int): color {
        return Qt.tint(root.base, Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, root.opacities[index]))
    }

    Rectangle {
        anchors.centerIn: parent
        // A diagonal gradient: a vertical one turned, large enough to cover the page.
        width: Math.hypot(root.width, root.height)
        height: width
        rotation: -Math.atan2(root.width, root.height) * 180 / Math.PI
        gradient: Gradient {
            GradientStop { position: 0.0; color: root.stop(0) }
            GradientStop { position: 0.5; color: root.stop(1) }
            GradientStop { position: 1.0; color: root.stop(2) }
        }
    }

    Item {
        id: holder
        anchors.fill: parent
    }
}
