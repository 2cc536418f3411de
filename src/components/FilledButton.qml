import QtQuick
import QtQuick.Controls.Basic
import Vantorel.Components

// The app's filled button: its label in the theme's colours and type scale,
// or a small ring in its place while busy.
Button {
    id: root

    property bool busy: false
    readonly property color labelColor: root.enabled ? Theme.onPrimary : Theme.alpha(Theme.onSurface, 0.38)

    implicitHeight: Math.max(40, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 16
    rightPadding: 16
    topPadding: 8
    bottomPadding: 8
    font: Theme.labelLarge
    background: Rectangle {
        radius: height / 2
        color: root.enabled ? (root.down ? Qt.darker(Theme.primary, 1.1) : Theme.primary)
                            : Theme.alpha(Theme.onSurface, 0.12)
    }
    // The label keeps its place while the ring stands in for it.
    contentItem: Text {
        objectName: "buttonLabel"
        text: root.text
        font: root.font
        color: root.busy ? "transparent" : root.labelColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight

        BusyIndicator {
            objectName: "buttonRing"
            anchors.centerIn: parent
            width: 20
            height: 20
            padding: 0
            visible: root.busy
            running: root.busy
            palette.dark: root.labelColor
        }
    }
}
