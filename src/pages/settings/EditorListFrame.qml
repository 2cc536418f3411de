pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// The frame both editor pages share: the app-bar actions of the two modes,
// the empty state and the reorderable rows over the page's working copy.
// Back (the arrow, Escape, the system gesture) goes through the editor's leave.
CommonPopScope {
    id: root

    property OverlayRoute route: null
    property string title: ""
    required property EditorListModel editor
    // The map page shows each entry's value under its key.
    property bool showsSubtitle: false

    interceptPop: true
    onPopIntercepted: root.editor.leave(root)

    PageScaffold {
        anchors.fill: parent
        title: root.title
        hasOnBack: true
        onBack: root.editor.leave(root)
        actions: [
            AppBarIconButton {
                objectName: "deleteButton"
                visible: root.editor.selectionMode
                iconText: "\ue872"
                onClicked: root.editor.deleteSelected()
            },
            AppBarIconButton {
                objectName: "resetButton"
                visible: !root.editor.selectionMode && root.editor.hasChanges
                iconText: "\ue042"
                onClicked: root.editor.reset()
            },
            Item { width: 2; height: 1 },
            AppBarFilledButton {
                objectName: "selectAllButton"
                visible: root.editor.selectionMode
                text: L10n.text("selectAll", L10n.revision)
                onClicked: root.editor.toggleAllSelected()
            },
            AppBarFilledButton {
                objectName: "addButton"
                visible: !root.editor.selectionMode
                text: L10n.text("add", L10n.revision)
                onClicked: root.editor.add()
            },
            Item { width: 8; height: 1 }
        ]

        EmptyStateView {
            objectName: "emptyState"
            anchors.fill: parent
            visible: list.count === 0
            text: L10n.text("noData", L10n.revision)
            picture: EmptyPicture.Kind.Data
        }

        ListView {
            id: list
            objectName: "editorList"
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            topMargin: 16
            bottomMargin: 80
            clip: true
            visible: list.count > 0
            model: root.editor

            delegate: Item {
                id: slot

                required property int index
                required property string text
                required property string subtitle
                required property bool selected
                required property bool first
                required property bool last

                width: ListView.view.width
                height: row.implicitHeight
                z: row.dragging ? 1 : 0

                ListEditorRow {
                    id: row
                    objectName: "editorRow"
                    width: slot.width
                    title: slot.text
                    subtitle: root.showsSubtitle ? slot.subtitle : ""
                    isFirst: slot.first
                    isLast: slot.last
                    isSelected: slot.selected
                    selectionMode: root.editor.selectionMode
                    scale: row.dragging ? 1.02 : 1
                    onSelect: root.editor.toggleSelected(slot.text)
                    onEdit: root.editor.editAt(slot.index)
                    onDropped: {
                        const centre = Math.min(Math.max(slot.y + row.y + row.height / 2, 0), list.contentHeight - 1)
                        row.y = 0
                        root.editor.dropAt(slot.index, list.indexAt(0, centre))
                    }

                    Behavior on scale {
                        NumberAnimation {
                            duration: 150
                            easing.type: Easing.BezierSpline
                            easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
                        }
                    }
                }
            }
        }
    }
}
