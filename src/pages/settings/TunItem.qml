pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// A switch row; tapping the row toggles the shown value as the switch does.
ListItem {
    id: root

    title: L10n.text("tun", L10n.revision)
    subtitle: L10n.text("tunDesc", L10n.revision)
    delegateKind: ListItem.Delegate.Switch
    value: settings.tun
    leftPadding: 16
    rightPadding: 8
    onToggled: (next) => { settings.tun = next }

    NetworkSettingsModel { id: settings }
}
