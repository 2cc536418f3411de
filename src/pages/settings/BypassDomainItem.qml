pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// Opens the list editor over the bypass entries; the list it hands back is
// written when it closes.
ListItem {
    id: root

    title: L10n.text("bypassDomain", L10n.revision)
    subtitle: L10n.text("bypassDomainDesc", L10n.revision)
    leftPadding: 16
    rightPadding: 16
    onTapped: settings.editBypassDomain(editorPage)

    NetworkSettingsModel { id: settings }

    Component {
        id: editorPage
        ListInputPage { objectName: "bypassDomainEditor" }
    }
}
