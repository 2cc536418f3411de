pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// A switch row; tapping the row toggles the shown value as the switch does.
ListItem {
    id: root

    required property NetworkSettingsModel model

    title: root.model.text("tun")
    subtitle: root.model.text("tunDesc")
    delegateKind: ListItem.Delegate.Switch
    value: root.model.tun
    leftPadding: 16
    rightPadding: 8
    onToggled: (next) => { root.model.tun = next }
}
