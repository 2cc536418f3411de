pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// The core's external controller: open or closed. A tap on the row toggles as the switch does.
ListItem {
    id: root

    leadingGlyph: "\uf1b7"
    title: L10n.text("externalController", L10n.revision)
    subtitle: L10n.text("externalControllerDesc", L10n.revision)
    delegateKind: ListItem.Delegate.Switch
    value: settings.externalController
    leftPadding: 16
    rightPadding: 8
    onToggled: (next) => { settings.externalController = next }

    BasicConfigModel { id: settings }
}
