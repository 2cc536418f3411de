pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vantorel.Pages.Main

// Edit mode's grid: cards jiggle and carry a delete button; a held card
// follows the pointer, the others slide to the slots the state computes, and
// on release the card springs into its slot.
Item {
    id: root

    required property ReorderableGridState state
    required property DashboardViewModel page
    required property DashboardCardsModel cards
    property bool active: false
    property var seed: []

    height: root.state.gridHeight
    onActiveChanged: if (root.active) { root.state.seedSpans = root.page.spansOf(root.seed); root.state.seedItems = root.seed }

    Repeater {
        model: root.state.items
        delegate: Item {
            id: cell
            required property int index
            required property string modelData
            readonly property bool held: root.state.dragIndex === cell.index
            readonly property point slot: root.state.positions[cell.index] ?? Qt.point(0, 0)
            objectName: "edit-" + cell.modelData
            width: root.state.widths[cell.index] ?? 0
            height: card.implicitHeight
            x: cell.slot.x
            y: cell.slot.y
            z: cell.held ? 10 : 0
            Component.onCompleted: root.state.setItemHeight(cell.index, card.implicitHeight)
            Behavior on x { enabled: !cell.held; SpringAnimation { spring: 3; damping: 0.3 } }
            Behavior on y { enabled: !cell.held; SpringAnimation { spring: 3; damping: 0.3 } }

            DashboardCard {
                id: card
                anchors.fill: parent
                kind: cell.modelData
                cards: root.cards
                page: root.page
                enabled: false
                RotationAnimation on rotation {
                    running: root.active && !cell.held
                    from: -0.7; to: 0.7; duration: 120; loops: Animation.Infinite
                    easing.type: Easing.InOutQuad
                }
            }
            RoundButton {
                objectName: "delete-" + cell.modelData
                visible: !cell.held
                width: 24; height: 24
                x: cell.width - 16; y: -8
                text: "×"
                onClicked: root.state.removeItem(cell.index)
            }
            MouseArea {
                objectName: "drag-" + cell.modelData
                anchors.fill: parent
                anchors.rightMargin: 24
                drag.target: cell
                drag.axis: Drag.XAndYAxis
                onPressed: root.state.startDrag(cell.index)
                onPositionChanged: root.state.hoverAt(cell.mapToItem(root, cell.width / 2, cell.height / 2))
                onReleased: { root.state.endDrag(); root.state.finishDrop() }
            }
        }
    }
}
