pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// A translucent surface that blurs what lies behind it (the `source` item)
// where the scene graph has shaders; a plain translucent surface otherwise.
Item {
    id: root

    property Item source: null
    property real sigma: 12
    property color color: Theme.surface
    property real surfaceOpacity: 0.7
    property real radius: 0
    property color borderColor: "transparent"
    property real borderWidth: 0
    readonly property bool blurred: root.Window.window !== null && root.source !== null
        && OverlayGeometry.blurAvailable(root)

    ShaderEffectSource {
        id: behind
        anchors.fill: parent
        visible: false
        sourceItem: root.blurred ? root.source : null
        sourceRect: root.blurred ? root.mapToItem(root.source, 0, 0, root.width, root.height) : Qt.rect(0, 0, 0, 0)
        live: true
    }

    Loader {
        id: blur
        anchors.fill: parent
        active: root.blurred
        // Only where it blurs: the effect module and its shader compiler load with it.
        sourceComponent: root.blurred ? OverlayGeometry.blurComponent : null
    }

    Binding {
        target: blur.item
        property: "source"
        value: behind
        when: blur.status === Loader.Ready
    }

    Binding {
        target: blur.item
        property: "radius"
        value: root.sigma * 2
        when: blur.status === Loader.Ready
    }

    Binding {
        target: blur.item
        property: "deviation"
        value: root.sigma
        when: blur.status === Loader.Ready
    }

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: Qt.alpha(root.color, root.blurred ? root.surfaceOpacity : Math.max(root.surfaceOpacity, 0.92))
        border.color: root.borderColor
        border.width: root.borderWidth
    }
}
