pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// The list editor page: works on its own copy of the list and closes its
// route with the whole list when left.
CommonPopScope {
    id: root

    property OverlayRoute route: null
    property string title: ""
    // The list to start with; taken once.
    property list<string> items
    readonly property ListInputModel editor: editor

    interceptPop: true
    onPopIntercepted: editor.leave(root)

    ListInputModel {
        id: editor
        seedItems: root.items
    }

    PageScaffold {
        anchors.fill: parent
        title: root.title
        hasOnBack: true
        onBack: editor.leave(root)
        actions: [
            AppBarIconButton {
                objectName: "deleteButton"
                visible: editor.selectionMode
                iconText: "\ue872"
                onClicked: editor.deleteSelected()
            },
            AppBarIconButton {
                objectName: "resetButton"
                visible: !editor.selectionMode && editor.hasChanges
                iconText: "\ue042"
                onClicked: editor.reset()
            },
            Item { width: 2; height: 1 },
            AppBarFilledButton {
                objectName: "selectAllButton"
                visible: editor.selectionMode
                text: editor.selectAllText
                onClicked: editor.toggleAllSelected()
            },
            AppBarFilledButton {
                objectName: "addButton"
                visible: !editor.selectionMode
                text: editor.addText
                onClicked: editor.add()
            },
            Item { width: 8; height: 1 }
        ]

        EmptyStateView {
            objectName: "emptyState"
            anchors.fill: parent
            visible: list.count === 0
            text: editor.noDataText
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
            model: editor

            delegate: Item {
                id: slot

                required property int index
                required property string text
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
                    isFirst: slot.first
                    isLast: slot.last
                    isSelected: slot.selected
                    selectionMode: editor.selectionMode
                    scale: row.dragging ? 1.02 : 1
                    onSelect: editor.toggleSelected(slot.text)
                    onEdit: editor.edit(slot.text)
                    onDropped: {
                        const centre = Math.min(Math.max(slot.y + row.y + row.height / 2, 0), list.contentHeight - 1)
                        row.y = 0
                        editor.dropAt(slot.index, list.indexAt(0, centre))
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
