pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// Opens the list editor over the bypass entries; the list it hands back is
// written when it closes.
ListItem {
    id: root

    title: settings.text("bypassDomain", settings.revision)
    subtitle: settings.text("bypassDomainDesc", settings.revision)
    leftPadding: 16
    rightPadding: 16
    onTapped: settings.editBypassDomain(editorPage)

    NetworkSettingsModel { id: settings }

    Component {
        id: editorPage
        ListInputPage { objectName: "bypassDomainEditor" }
    }
}
