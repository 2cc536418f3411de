pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// The default URL of delay tests.
ListItem {
    id: root

    leadingGlyph: "\ue922"
    title: L10n.text("testUrl", L10n.revision)
    subtitle: settings.testUrl
    leftPadding: 16
    rightPadding: 16
    onTapped: settings.editTestUrl()

    BasicConfigModel { id: settings }
}
