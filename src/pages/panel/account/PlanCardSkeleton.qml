import QtQuick
import Vantorel.Components

// The placeholder while the cached account data is read: a pulsing card with four grey bars.
Rectangle {
    id: root

    height: 180
    radius: 24
    border.width: 1.5
    border.color: Theme.outlineVariant
    color: Qt.rgba(Theme.surfaceContainer.r, Theme.surfaceContainer.g, Theme.surfaceContainer.b, 0.3 + 0.4 * root.pulse)

    property real pulse
    SequentialAnimation on pulse {
        running: root.visible
        loops: Animation.Infinite
        NumberAnimation { from: 0; to: 1; duration: 1200 }
        NumberAnimation { from: 1; to: 0; duration: 1200 }
    }

    Column {
        x: 20
        y: 24
        width: root.width - 40
        Rectangle { width: 80; height: 14; radius: 6; color: Qt.rgba(0.5, 0.5, 0.5, 0.3) }
        Item { width: 1; height: 12 }
        Rectangle { width: 140; height: 20; radius: 6; color: Qt.rgba(0.5, 0.5, 0.5, 0.3) }
        Item { width: 1; height: 8 }
        Rectangle { width: 100; height: 13; radius: 6; color: Qt.rgba(0.5, 0.5, 0.5, 0.3) }
        Item { width: 1; height: 20 }
        Rectangle { width: parent.width; height: 10; radius: 6; color: Qt.rgba(0.5, 0.5, 0.5, 0.3) }
    }
}
