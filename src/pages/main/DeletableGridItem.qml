pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vantorel.Components

// A card of edit mode with its close button; pressing it shrinks and fades
// the card over 300 ms and only then reports the delete.
Item {
    id: root

    default property alias content: holder.data
    // The controller's value: 0 shown, 1 gone.
    property real phase: 0
    property bool closable: true

    signal deleteRequested

    // A new card in this place comes back whole, with its button.
    function restore() {
        shrink.stop();
        root.phase = 0;
        root.closable = true;
    }

    Item {
        id: holder
        objectName: "deletableContent"
        anchors.fill: parent
        // Ease-in (0.42, 0, 1, 1): scale 1 to 0.4, opacity 1 to 0.
        readonly property real eased: Theme.curveAt([0.42, 0, 1, 1], root.phase)
        scale: 1 - 0.6 * holder.eased
        opacity: 1 - holder.eased
    }

    RoundButton {
        objectName: "deleteButton"
        visible: root.closable
        width: 24
        height: 24
        x: root.width - 24 + 8
        y: -8
        padding: 0
        font.family: Theme.iconFont
        font.pixelSize: 20 * Theme.sizeScale
        text: "\ue5cd"
        palette.buttonText: Theme.onPrimary
        background: Rectangle { radius: 12; color: Theme.primary }
        onClicked: {
            root.closable = false;
            shrink.restart();
        }
    }

    NumberAnimation {
        id: shrink
        target: root
        property: "phase"
        from: 0
        to: 1
        duration: 300
        onFinished: root.deleteRequested()
    }
}
