pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// Added rules as filled cards to drag into a new order: a tap edits, the
// round mark at the end selects. As tall as its rows: the page scrolls it.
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
    spacing: 6
    model: root.rules

    delegate: Item {
        id: slot
        required property string modelData
        required property int index
        width: ListView.view.width
        height: card.implicitHeight
        z: area.drag.active ? 1 : 0

        CommonCard {
            id: card
            objectName: "ruleRow"
            width: slot.width
            type: CommonCard.Type.Filled
            implicitHeight: Math.max(52, ruleText.implicitHeight + 24)
            scale: area.drag.active ? 1.02 : 1

            Text {
                id: ruleText
                objectName: "ruleText"
                x: 16
                width: card.width - 72
                anchors.verticalCenter: parent.verticalCenter
                text: slot.modelData
                textFormat: Text.PlainText
                font.family: Theme.monoFont
                font.pixelSize: 14
                color: card.foreground
                wrapMode: Text.WrapAnywhere
            }

            // The whole card drags; a tap without a drag edits.
            MouseArea {
                id: area
                objectName: "ruleArea"
                anchors.fill: parent
                preventStealing: true
                drag.target: card
                drag.axis: Drag.YAxis
                onClicked: root.edit(slot.index)
                onPressed: root.dragging = true
                onReleased: {
                    const centre = Math.min(Math.max(slot.y + card.y + card.height / 2, 0), root.contentHeight - 1)
                    card.y = 0
                    root.dragging = false
                    const target = root.indexAt(0, centre)
                    if (target >= 0 && target !== slot.index)
                        root.moved(slot.index, target)
                }
            }

            RoundCheckbox {
                objectName: "ruleMark"
                x: card.width - 16 - width
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                value: root.selected[slot.index] === true
                onChanged: root.toggle(slot.index)
            }
        }
    }
}
