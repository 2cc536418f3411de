import QtQuick
import Vantorel.Shell

// The app's gradient behind every page, from the top-left to the bottom-right corner.
Item {
    id: root

    Rectangle {
        // A square rotated by 45 degrees covers the box with a diagonal gradient.
        readonly property real side: Math.sqrt(root.width * root.width + root.height * root.height)
        width: side
        height: side
        anchors.centerIn: parent
        rotation: Math.atan2(root.height, root.width) * 180 / Math.PI - 90
        gradient: Gradient {
            GradientStop { position: 0.0; color: Shell.gradientStart }
            GradientStop { position: 0.5; color: Shell.gradientMiddle }
            GradientStop { position: 1.0; color: Shell.gradientEnd }
        }
    }
    clip: true
}
