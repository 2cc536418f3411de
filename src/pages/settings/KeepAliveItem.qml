pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// The TCP keep-alive interval in whole seconds.
ListItem {
    id: root

    leadingGlyph: "\ue425"
    title: settings.text("keepAliveIntervalDesc", settings.revision)
    subtitle: settings.keepAliveInterval + " " + settings.text("seconds", settings.revision)
    leftPadding: 16
    rightPadding: 16
    onTapped: settings.editKeepAlive()

    BasicConfigModel { id: settings }
}
