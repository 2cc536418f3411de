pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// The root navigator's overlays above the pages: dialogs, sheets, pushed
// pages, popups and panel toasts, each over its own barrier.
Item {
    id: root

    readonly property OverlayStack stack: overlayStack
    // The root view's layer is the one showAppDialog and the sheets open on.
    property bool appWide: false
    // What lies behind the overlays (blurred where a route asks for it).
    property Item backdrop: null

    OverlayStack {
        id: overlayStack
        appWide: root.appWide
    }

    Repeater {
        model: overlayStack
        delegate: OverlayFrame {
            width: root.width
            height: root.height
            backdrop: root.backdrop
        }
    }
}
