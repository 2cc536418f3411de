import QtQuick
import Vantorel.Components

// One row of the list editor, also its own drag area: pressing it selects in
// selection mode and edits otherwise; dragging it moves it; its round
// checkbox selects in either mode.
GroupedListRow {
    id: root

    property bool selectionMode: false
    readonly property bool dragging: area.drag.active
    signal select()
    signal edit()
    // Let go after a drag, at the place it was dragged to.
    signal dropped()

    isDragged: root.dragging
    onDraggingChanged: {
        if (!root.dragging)
            root.dropped()
    }

    // Qt 6.4's Loader cannot make a bound inline component (hence no Bound
    // pragma here and no outer ids inside it), so the row keeps a 24-point
    // place at its end and the checkbox is laid over it.
    trailingComponent: Component {
        Item {
            implicitWidth: 24
            implicitHeight: 24
        }
    }

    // Above the row's own tap handling; the list may not take the drag over.
    MouseArea {
        id: area
        objectName: "rowArea"
        anchors.fill: parent
        preventStealing: true
        drag.target: root
        drag.axis: Drag.YAxis
        onClicked: root.selectionMode ? root.select() : root.edit()
    }

    RoundCheckbox {
        objectName: "rowCheckbox"
        x: root.width - 16 - width
        y: (root.height - (root.showsDivider ? 1 : 0) - height) / 2
        value: root.isSelected
        onChanged: root.select()
    }
}
