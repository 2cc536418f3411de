pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// Appears and disappears with a short fade.
Item {
    id: root

    property bool shown: true

    opacity: root.shown ? 1 : 0
    visible: root.opacity > 0
    Behavior on opacity { NumberAnimation { duration: Theme.durationShort } }
}
