pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// The core's log level, chosen in the options dialog.
ListItem {
    id: root

    leadingGlyph: "\ue88f"
    title: L10n.text("logLevel", L10n.revision)
    subtitle: settings.logLevel
    leftPadding: 16
    rightPadding: 16
    onTapped: settings.chooseLogLevel()

    BasicConfigModel { id: settings }
}
