pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// A trigger that opens a popup anchored to it; the trigger calls open().
Item {
    id: root

    property Component popup: null
    // Set on the popup's content when it is made.
    property var popupProperties: ({})
    default property alias target: targetHolder.data
    readonly property bool isOpen: boxState.isOpen
    readonly property PopupBoxState state: boxState

    function open(offset: point) {
        boxState.openPopup(targetHolder, root.popup, offset, root.popupProperties);
    }

    implicitWidth: targetHolder.childrenRect.width
    implicitHeight: targetHolder.childrenRect.height

    PopupBoxState {
        id: boxState
    }

    Item {
        id: targetHolder
        anchors.fill: parent
        onXChanged: boxState.updateAnchor(targetHolder)
        onYChanged: boxState.updateAnchor(targetHolder)
    }

    Connections {
        target: root.Window.window
        enabled: boxState.isOpen
        function onWidthChanged() {
            boxState.updateAnchor(targetHolder);
        }
        function onHeightChanged() {
            boxState.updateAnchor(targetHolder);
        }
    }
}
