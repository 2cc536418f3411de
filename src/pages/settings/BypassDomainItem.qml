pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// Opens the list editor over the bypass entries; the edited list is written
// back when the editor closes.
ListItem {
    id: root

    required property NetworkSettingsModel model
    // Raised for the page that hosts the list editor.
    signal editRequested(var entries)

    title: root.model.text("bypassDomain")
    subtitle: root.model.text("bypassDomainDesc")
    leftPadding: 16
    rightPadding: 16
    onClicked: root.editRequested(root.model.bypassDomain)
}
