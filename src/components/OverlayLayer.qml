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

    // The style's own controls inside the overlays draw in the theme's colours,
    // not the desktop's.
    palette.window: Theme.surfaceContainerHigh
    palette.windowText: Theme.onSurface
    palette.base: Theme.surfaceContainerHighest
    palette.alternateBase: Theme.surfaceContainer
    palette.text: Theme.onSurface
    palette.placeholderText: Theme.onSurfaceVariant
    palette.button: Theme.surfaceContainerHigh
    palette.buttonText: Theme.primary
    palette.brightText: Theme.onError
    palette.highlight: Theme.primary
    palette.highlightedText: Theme.onPrimary
    palette.light: Theme.surfaceContainerHighest
    palette.midlight: Theme.surfaceContainerHigh
    palette.mid: Theme.outlineVariant
    palette.dark: Theme.outline
    palette.shadow: Theme.shadow
    palette.toolTipBase: Theme.inverseSurface
    palette.toolTipText: Theme.inverseOnSurface
    palette.link: Theme.primary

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
            onEscapePressed: overlayStack.back()
        }
    }
}
