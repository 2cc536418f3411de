pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Profiles

// A profile card's actions; sync and copy link only for a subscription.
PopupMenuItems {
    id: root

    property ProfilesViewModel page: null
    property string key: ""
    property bool isFile: false

    function label(name: string): string {
        return L10n.text(name, L10n.revision)
    }
    function openOverride() {
        root.page.openOverride(root.key, Qt.createComponent(Qt.resolvedUrl("ProfileOverridePage.qml")))
    }

    property PopupMenuItem editItem: PopupMenuItem {
        objectName: "editEntry"
        label: root.label("edit")
        icon: "edit"
        onPressed: root.page.edit(root.key, Qt.createComponent(Qt.resolvedUrl("EditProfileView.qml")))
    }
    property PopupMenuItem previewItem: PopupMenuItem {
        objectName: "previewEntry"
        label: root.label("preview")
        icon: "visibility"
        onPressed: root.page.preview(root.key)
    }
    property PopupMenuItem syncItem: PopupMenuItem {
        objectName: "syncEntry"
        label: root.label("sync")
        icon: "sync_alt"
        onPressed: root.page.sync(root.key)
    }
    // A local file has no link to copy.
    property PopupMenuItem moreFileItem: PopupMenuItem {
        objectName: "moreEntry"
        label: root.label("more")
        icon: "emergency"
        PopupMenuItem {
            objectName: "overrideEntry"
            label: root.label("override")
            icon: "extension"
            onPressed: root.openOverride()
        }
    }
    property PopupMenuItem moreUrlItem: PopupMenuItem {
        objectName: "moreEntry"
        label: root.label("more")
        icon: "emergency"
        PopupMenuItem {
            objectName: "overrideEntry"
            label: root.label("override")
            icon: "extension"
            onPressed: root.openOverride()
        }
        PopupMenuItem {
            objectName: "copyLinkEntry"
            label: root.label("copyLink")
            icon: "content_copy"
            onPressed: root.page.copyLink(root.key)
        }
    }
    property PopupMenuItem deleteItem: PopupMenuItem {
        objectName: "deleteEntry"
        label: root.label("delete")
        icon: "delete"
        isDanger: true
        onPressed: root.page.remove(root.key)
    }

    items: root.isFile ? [root.editItem, root.previewItem, root.moreFileItem, root.deleteItem]
                       : [root.editItem, root.previewItem, root.syncItem, root.moreUrlItem, root.deleteItem]
}
