pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// The core's external controller: open or closed. A tap on the row toggles as the switch does.
ListItem {
    id: root

    leadingGlyph: "\uf1b7"
    title: settings.text("externalController", settings.revision)
    subtitle: settings.text("externalControllerDesc", settings.revision)
    delegateKind: ListItem.Delegate.Switch
    value: settings.externalController
    leftPadding: 16
    rightPadding: 8
    onToggled: (next) => { settings.externalController = next }

    BasicConfigModel { id: settings }
}
