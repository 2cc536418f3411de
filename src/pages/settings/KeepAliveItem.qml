pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// The TCP keep-alive interval in whole seconds.
ListItem {
    id: root

    leadingGlyph: "\ue425"
    title: L10n.text("keepAliveIntervalDesc", L10n.revision)
    subtitle: settings.keepAliveInterval + " " + L10n.text("seconds", L10n.revision)
    leftPadding: 16
    rightPadding: 16
    onTapped: settings.editKeepAlive()

    BasicConfigModel { id: settings }
}
