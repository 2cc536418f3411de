pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// Added rules to drag into a new order: a tap edits, the round mark at the
// end selects. As tall as its rows: the page around it scrolls.
ListView {
    id: root

    property var rules: []
    property var selected: []
    property bool dragging: false
    signal edit(int row)
    signal toggle(int row)
    signal moved(int from, int to)

    implicitHeight: root.contentHeight
    height: root.contentHeight
    interactive: false
    model: root.rules

    delegate: Item {
        id: slot
        required property string modelData
        required property int index
        width: ListView.view.width
        height: row.implicitHeight
        z: row.dragging ? 1 : 0

        ListEditorRow {
            id: row
            objectName: "ruleRow"
            width: slot.width
            title: slot.modelData
            titleFont: Qt.font({ family: Theme.monoFont, pixelSize: Theme.bodyLarge.pixelSize })
            isFirst: slot.index === 0
            isLast: slot.index === root.count - 1
            isSelected: root.selected[slot.index] === true
            scale: row.dragging ? 1.02 : 1
            onDraggingChanged: root.dragging = row.dragging
            onSelect: root.toggle(slot.index)
            onEdit: root.edit(slot.index)
            onDropped: {
                const centre = Math.min(Math.max(slot.y + row.y + row.height / 2, 0), root.contentHeight - 1)
                row.y = 0
                const target = root.indexAt(0, centre)
                if (target >= 0 && target !== slot.index)
                    root.moved(slot.index, target)
            }
        }
    }
}
