import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// The default URL of delay tests.
// (No Bound pragma: the leading glyph is a component that a Loader makes.)
ListItem {
    id: root

    leadingComponent: Component { RowIcon { glyph: "\ue922" } }
    title: settings.text("testUrl", settings.revision)
    subtitle: settings.testUrl
    leftPadding: 16
    rightPadding: 16
    onTapped: settings.editTestUrl()

    BasicConfigModel { id: settings }
}
