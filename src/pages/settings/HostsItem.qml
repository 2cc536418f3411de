pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// Opens the key/value editor over the hosts; the entries it hands back are written when it closes.
ListItem {
    id: root

    leadingGlyph: "\ue8ef"
    title: "Hosts"
    subtitle: L10n.text("hostsDesc", L10n.revision)
    leftPadding: 16
    rightPadding: 16
    onTapped: settings.editHosts(editorPage)

    BasicConfigModel { id: settings }

    Component {
        id: editorPage
        MapInputPage { objectName: "hostsEditor" }
    }
}
