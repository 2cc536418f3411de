pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// A switch row; tapping the row toggles the shown value as the switch does.
ListItem {
    id: root

    title: L10n.text("autoSetSystemDns", L10n.revision)
    subtitle: ""
    delegateKind: ListItem.Delegate.Switch
    value: settings.autoSetSystemDns
    leftPadding: 16
    rightPadding: 8
    onToggled: (next) => { settings.autoSetSystemDns = next }

    NetworkSettingsModel { id: settings }
}
