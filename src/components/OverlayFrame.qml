pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// One route of the overlay stack: its barrier, the blur behind it, and the
// frame that its kind gives the content, with the kind's entrance and exit.
// It holds the keyboard focus while open (OverlayRoute::host): Escape asks
// to dismiss it, Tab goes round its own controls.
FocusScope {
    id: frame

    required property OverlayRoute route
    property Item backdrop: null
    property real progress: 0
    readonly property Item content: frame.route.content
    readonly property real contentWidth: frame.content ? frame.content.implicitWidth : 0
    readonly property real contentHeight: frame.content ? frame.content.implicitHeight : 0
    readonly property bool blurred: frame.route.blur && frame.backdrop !== null && frame.Window.window !== null
        && OverlayGeometry.blurAvailable(frame)
    readonly property Item holder: frame.route.kind === OverlayRoute.Dialog ? dialogHolder
        : frame.route.kind === OverlayRoute.SideSheet ? sidePanel
        : frame.route.kind === OverlayRoute.BottomSheet ? bottomPanel
        : frame.route.kind === OverlayRoute.Page ? pagePanel
        : frame.route.kind === OverlayRoute.Popup ? popupHolder : toastHolder

    signal escapePressed

    enabled: !frame.route.finished
    Component.onCompleted: frame.route.host(frame.holder, frame)
    Keys.onEscapePressed: frame.escapePressed()

    NumberAnimation {
        target: frame
        property: "progress"
        running: frame.route.finished
        to: 0
        duration: frame.route.exitDuration
        easing.type: Easing.OutCubic
    }

    NumberAnimation {
        target: frame
        property: "progress"
        running: !frame.route.finished
        from: 0
        to: 1
        duration: frame.route.enterDuration
        easing.type: Easing.BezierSpline
        easing.bezierCurve: frame.route.kind === OverlayRoute.Popup ? Theme.easeOutBack
            : frame.route.kind === OverlayRoute.PanelToast ? [0.215, 0.61, 0.355, 1.0, 1, 1] : [0, 0, 0, 1, 1, 1]
    }

    ShaderEffectSource {
        id: behind
        anchors.fill: parent
        visible: false
        sourceItem: frame.blurred ? frame.backdrop : null
    }

    Loader {
        id: blur
        anchors.fill: parent
        active: frame.blurred
        opacity: frame.progress
        // Only where it blurs: the effect module and its shader compiler load with it.
        sourceComponent: frame.blurred ? OverlayGeometry.blurComponent : null
    }

    Binding {
        target: blur.item
        property: "source"
        value: behind
        when: blur.status === Loader.Ready
    }

    Binding {
        target: blur.item
        property: "deviation"
        value: 5
        when: blur.status === Loader.Ready
    }

    Binding {
        target: blur.item
        property: "radius"
        value: 10
        when: blur.status === Loader.Ready
    }

    Rectangle {
        objectName: "barrier"
        anchors.fill: parent
        color: frame.route.barrierColor
        opacity: Math.min(1, frame.progress)
        Accessible.name: frame.route.barrierLabel

        MouseArea {
            anchors.fill: parent
            onClicked: frame.route.dismiss()
        }
    }

    // Under each frame's content: a click on its own surface stays there
    // instead of reaching the barrier.
    component SurfaceCatcher: MouseArea {
        anchors.fill: parent
        enabled: parent === frame.holder
        acceptedButtons: Qt.AllButtons
        onWheel: (wheel) => wheel.accepted = true
    }

    Item {
        id: dialogHolder
        anchors.centerIn: parent
        width: frame.contentWidth
        height: frame.contentHeight
        opacity: frame.progress
        SurfaceCatcher {}
    }

    Rectangle {
        id: sidePanel
        width: Math.min(frame.route.maxWidth, frame.contentWidth)
        height: frame.height
        x: OverlayGeometry.sideSheetX(frame.width, sidePanel.width, frame.progress)
        color: Theme.surface
        visible: frame.route.kind === OverlayRoute.SideSheet
        SurfaceCatcher {}

        Behavior on color {
            ColorAnimation {
                duration: 200
            }
        }
    }

    Rectangle {
        id: bottomPanel
        width: frame.width
        height: Math.min(frame.contentHeight, frame.route.scrollControlled ? frame.height : frame.height * 9 / 16)
        y: frame.height - bottomPanel.height * frame.progress
        radius: 28
        color: Theme.surfaceContainerLow
        visible: frame.route.kind === OverlayRoute.BottomSheet
        SurfaceCatcher {}
    }

    Rectangle {
        id: pagePanel
        width: frame.width
        height: frame.height
        x: frame.width * 0.25 * (1 - frame.progress)
        opacity: frame.progress
        color: Theme.surface
        visible: frame.route.kind === OverlayRoute.Page
        SurfaceCatcher {}
    }

    Item {
        id: popupHolder
        readonly property point place: OverlayGeometry.popupPosition(frame.route.anchor,
            Qt.size(frame.contentWidth, frame.contentHeight), Qt.size(frame.width, frame.height))
        x: popupHolder.place.x
        y: popupHolder.place.y - frame.contentHeight * 0.02 * (1 - frame.progress)
        width: frame.contentWidth
        height: frame.contentHeight
        opacity: Math.min(1, frame.progress)
        SurfaceCatcher {}
        transform: Scale {
            origin.x: popupHolder.width
            origin.y: 0
            xScale: frame.progress
            yScale: frame.progress
        }
    }

    Item {
        id: toastHolder
        x: 20
        y: 36 - frame.contentHeight * 0.6 * (1 - frame.progress)
        width: frame.width - 40
        height: frame.contentHeight
        opacity: frame.progress
    }
}
