pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// The stored TUN stack, chosen in the options dialog; the core is always
// given the mixed stack here.
ListItem {
    id: root

    title: settings.text("stackMode", settings.revision)
    subtitle: settings.stack
    leftPadding: 16
    rightPadding: 16
    onTapped: settings.chooseStack()

    NetworkSettingsModel { id: settings }
}
