pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Main

// Edit mode's grid: the cards jiggle and carry a delete button; a held card
// follows the pointer on a raised copy while its faded self marks the slot the
// state gives it, the others slide out of the way, and on release the copy
// springs into that slot. Dragging near an edge of the scroller scrolls it.
Item {
    id: root

    required property ReorderableGridState state
    required property DashboardViewModel page
    required property DashboardCardsModel cards
    property bool active: false
    property var seed: []
    // The scroll view the grid lies in, scrolled while a card is held near its edges.
    property Flickable scroller: null
    // Where the released copy started its spring, in grid coordinates.
    property point dropFrom: Qt.point(0, 0)
    // Milliseconds into the drop spring.
    property real dropTime: 0

    height: root.state.gridHeight
    onActiveChanged: if (root.active) { root.state.seedSpans = root.page.spansOf(root.seed); root.state.seedItems = root.seed }

    function release() {
        root.state.endDrag();
        if (!root.state.dropping)
            return;
        root.dropFrom = Qt.point(feedback.x, feedback.y);
        root.dropTime = 0;
        drop.restart();
    }

    onDropTimeChanged: {
        if (!drop.running)
            return;
        const v = root.state.springAt(root.dropTime);
        feedback.x = root.dropFrom.x + (root.state.heldSlot.x - root.dropFrom.x) * v;
        feedback.y = root.dropFrom.y + (root.state.heldSlot.y - root.dropFrom.y) * v;
    }

    NumberAnimation {
        id: drop
        target: root
        property: "dropTime"
        from: 0
        to: root.state.dropDuration
        duration: root.state.dropDuration
        onFinished: root.state.finishDrop()
    }

    // Edge auto-scroll: each step scrolls by how far the held card reaches
    // past the scroller's edge (a velocity scalar of 40: one step per 25 ms).
    Timer {
        interval: 25
        repeat: true
        running: root.scroller !== null && root.state.dragIndex >= 0 && !root.state.dropping
        onTriggered: {
            const view = root.scroller;
            if (!view)
                return;
            const top = feedback.mapToItem(view, 0, 0).y;
            const bottom = top + feedback.height;
            let delta = 0;
            if (top < 0)
                delta = top;
            else if (bottom > view.height)
                delta = bottom - view.height;
            if (delta === 0)
                return;
            const maxY = Math.max(view.contentHeight - view.height, 0);
            const next = Math.min(Math.max(view.contentY + delta, 0), maxY);
            const moved = next - view.contentY;
            if (moved === 0)
                return;
            view.contentY = next;
            // The held copy stays under the pointer.
            feedback.y += moved;
            root.state.hoverAt(Qt.point(feedback.x + feedback.width / 2, feedback.y + feedback.height / 2));
        }
    }

    Repeater {
        model: root.state.items
        delegate: Item {
            id: cell
            required property int index
            required property string modelData
            readonly property bool held: root.state.dragIndex === cell.index
            readonly property point slot: root.state.positions[cell.index] ?? Qt.point(0, 0)
            // Each build draws its own jiggle strength.
            readonly property real jiggle: (0.7 + Math.random() * 0.3) * 0.012 * 180 / Math.PI
            objectName: "edit-" + cell.modelData
            width: root.state.widths[cell.index] ?? 0
            height: root.page.cardHeight(cell.modelData)
            x: cell.slot.x
            y: cell.slot.y
            Component.onCompleted: root.state.setItemHeight(cell.index, cell.height)
            // The slide: emphasized-accelerate over 300 ms.
            Behavior on x { NumberAnimation { duration: 300; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.3, 0, 0.8, 0.15, 1, 1] } }
            Behavior on y { NumberAnimation { duration: 300; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.3, 0, 0.8, 0.15, 1, 1] } }

            MouseArea {
                objectName: "drag-" + cell.modelData
                anchors.fill: parent
                enabled: !root.state.dropping
                preventStealing: true
                drag.target: feedback
                drag.axis: Drag.XAndYAxis
                onPressed: {
                    feedback.x = cell.x;
                    feedback.y = cell.y;
                    root.state.startDrag(cell.index);
                }
                onPositionChanged: root.state.hoverAt(Qt.point(feedback.x + feedback.width / 2, feedback.y + feedback.height / 2))
                onReleased: root.release()
                onCanceled: root.release()
            }

            DeletableGridItem {
                id: deletable
                anchors.fill: parent
                opacity: cell.held ? 0.6 : 1
                closable: !cell.held && !root.state.dropping
                onDeleteRequested: root.state.removeItem(cell.index)

                SequentialAnimation on rotation {
                    running: root.active && !cell.held && !root.state.dropping
                    loops: Animation.Infinite
                    NumberAnimation { from: -cell.jiggle; to: cell.jiggle; duration: 120; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1] }
                    NumberAnimation { from: cell.jiggle; to: -cell.jiggle; duration: 120; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1] }
                }

                DashboardCard {
                    anchors.fill: parent
                    kind: cell.modelData
                    cards: root.cards
                    page: root.page
                    enabled: false
                }
            }
        }
    }

    // The raised copy of the held card.
    Item {
        id: feedback
        objectName: "dragFeedback"
        readonly property int index: root.state.dragIndex
        readonly property string kind: feedback.index >= 0 ? root.state.items[feedback.index] ?? "" : ""
        visible: feedback.kind !== ""
        z: 10
        width: feedback.index >= 0 ? root.state.widths[feedback.index] ?? 0 : 0
        height: feedback.kind !== "" ? root.page.cardHeight(feedback.kind) : 0

        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 6
            anchors.bottomMargin: -6
            radius: 14
            color: Theme.alpha("black", 0.18)
        }
        Repeater {
            model: feedback.visible ? [feedback.kind] : []
            delegate: DashboardCard {
                required property string modelData
                width: feedback.width
                height: feedback.height
                kind: modelData
                cards: root.cards
                page: root.page
                enabled: false
            }
        }
    }
}
