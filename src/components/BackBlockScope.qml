pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// Keeps the window from closing while it is shown; shows its child unchanged.
// Each scope is one holder of the block: closing one of two leaves the other.
Item {
    id: root

    property bool active: true

    implicitWidth: root.childrenRect.width
    implicitHeight: root.childrenRect.height

    BackBlockGuard {
        active: root.active
    }
}
