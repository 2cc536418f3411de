pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// A switch row; tapping the row toggles the shown value as the switch does.
ListItem {
    id: root

    title: settings.text("systemProxy", settings.revision)
    subtitle: settings.text("systemProxyDesc", settings.revision)
    delegateKind: ListItem.Delegate.Switch
    value: settings.vpnSystemProxy
    leftPadding: 16
    rightPadding: 8
    onToggled: (next) => { settings.vpnSystemProxy = next }

    NetworkSettingsModel { id: settings }
}
