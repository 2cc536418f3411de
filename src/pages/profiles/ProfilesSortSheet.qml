pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Profiles

// The profiles in a list to drag into a new order; the check button stores it.
SheetScaffold {
    id: root
    objectName: "profilesSortSheet"

    title: sorting.title
    implicitHeight: root.bottomSheet ? Math.min(list.contentHeight + 120, 560) : 640

    ProfilesSortModel { id: sorting }

    actions: [
        AppBarIconButton {
            objectName: "saveOrderButton"
            iconText: "check"
            onClicked: {
                root.route.close()
                sorting.save()
            }
        }
    ]

    ListView {
        id: list
        objectName: "sortList"
        width: root.width
        height: root.bottomSheet ? Math.min(list.contentHeight, 440) : root.height - 80
        clip: true
        interactive: true
        model: sorting.labels

        delegate: Item {
            id: slot
            required property string modelData
            required property int index
            width: ListView.view.width
            height: row.implicitHeight
            z: handle.drag.active ? 1 : 0

            GroupedListRow {
                id: row
                objectName: "sortRow"
                x: 16
                width: slot.width - 32
                title: slot.modelData
                isFirst: slot.index === 0
                isLast: slot.index === list.count - 1
                isDragged: handle.drag.active
                trailingComponent: Component {
                    Text {
                        text: "drag_handle"
                        font.family: Theme.iconFont
                        font.pixelSize: 24 * Theme.sizeScale
                        color: Theme.onSurfaceVariant
                    }
                }

                // The handle at the row's end starts the drag at once.
                MouseArea {
                    id: handle
                    objectName: "dragHandle"
                    anchors.right: parent.right
                    width: 56
                    height: parent.height
                    preventStealing: true
                    drag.target: row
                    drag.axis: Drag.YAxis
                    onReleased: {
                        const centre = Math.min(Math.max(slot.y + row.y + row.height / 2, 0), list.contentHeight - 1)
                        row.y = 0
                        sorting.moveTo(slot.index, list.indexAt(0, centre))
                    }
                }
            }
        }
    }
}
