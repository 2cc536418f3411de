pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// A landing tile's menu: Edit, then Delete in the error colour.
PopupMenuItems {
    id: root

    property LandingProxyModel page: null
    property int index: -1

    items: [
        PopupMenuItem {
            objectName: "editEntry"
            label: root.page ? L10n.text("edit", L10n.revision) : ""
            icon: "edit"
            onPressed: root.page.edit(root.index)
        },
        PopupMenuItem {
            objectName: "deleteEntry"
            label: root.page ? L10n.text("delete", L10n.revision) : ""
            icon: "delete"
            isDanger: true
            onPressed: root.page.remove(root.index)
        }
    ]
}
