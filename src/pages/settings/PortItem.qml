pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// The mixed port (and the session's port while it differs); a tap opens the ports dialog.
ListItem {
    id: root

    leadingGlyph: "\ue39e"
    title: L10n.text("port", L10n.revision)
    subtitle: settings.portText
    leftPadding: 16
    rightPadding: 16
    onTapped: settings.openPorts()

    BasicConfigModel { id: settings }
}
