import QtQuick
import QtQuick.Controls.Basic
import Vantorel.Components

// The app's scrollbar: 6 thick, radius 6; thumb and track permanent only when asked.
ScrollBar {
    id: root

    property bool thumbVisibility: false
    property bool trackVisibility: false
    // Nothing is drawn when there is nothing to scroll.
    readonly property bool scrollable: root.size > 0 && root.size < 1

    width: 6
    policy: root.thumbVisibility ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
    contentItem: Rectangle {
        objectName: "scrollbarThumb"
        implicitWidth: 6
        radius: 6
        visible: root.scrollable
        color: Theme.alpha(Theme.onSurfaceVariant, root.pressed ? 0.6 : 0.4)
    }
    background: Rectangle {
        implicitWidth: 6
        radius: 6
        visible: root.trackVisibility && root.scrollable
        color: Theme.alpha(Theme.onSurfaceVariant, 0.1)
    }
}
