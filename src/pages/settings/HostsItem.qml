import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// Opens the key/value editor over the hosts; the entries it hands back are written when it closes.
// (No Bound pragma: the leading glyph is a component that a Loader makes.)
ListItem {
    id: root

    leadingComponent: Component { RowIcon { glyph: "\ue8ef" } }
    title: "Hosts"
    subtitle: settings.text("hostsDesc", settings.revision)
    leftPadding: 16
    rightPadding: 16
    onTapped: settings.editHosts(editorPage)

    BasicConfigModel { id: settings }

    Component {
        id: editorPage
        MapInputPage { objectName: "hostsEditor" }
    }
}
