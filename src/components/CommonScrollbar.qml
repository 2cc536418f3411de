import QtQuick
import QtQuick.Controls.Basic
import Vantorel.Components

// The app's scrollbar: 6 thick, radius 6; thumb and track permanent only when asked.
ScrollBar {
    id: root

    property bool thumbVisibility: false
    property bool trackVisibility: false

    width: 6
    policy: root.thumbVisibility ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
    contentItem: Rectangle {
        implicitWidth: 6
        radius: 6
        color: Theme.alpha(Theme.onSurfaceVariant, root.pressed ? 0.6 : 0.4)
    }
    background: Rectangle {
        implicitWidth: 6
        radius: 6
        visible: root.trackVisibility
        color: Theme.alpha(Theme.onSurfaceVariant, 0.1)
    }
}
