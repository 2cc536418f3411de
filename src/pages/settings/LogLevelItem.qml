import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// The core's log level, chosen in the options dialog.
// (No Bound pragma: the leading glyph is a component that a Loader makes.)
ListItem {
    id: root

    leadingComponent: Component { RowIcon { glyph: "\ue88f" } }
    title: settings.text("logLevel", settings.revision)
    subtitle: settings.logLevel
    leftPadding: 16
    rightPadding: 16
    onTapped: settings.chooseLogLevel()

    BasicConfigModel { id: settings }
}
