pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// The stored TUN stack, chosen in the options dialog; the core is always
// given the mixed stack here.
ListItem {
    id: root

    title: L10n.text("stackMode", L10n.revision)
    subtitle: settings.stack
    leftPadding: 16
    rightPadding: 16
    onTapped: settings.chooseStack()

    NetworkSettingsModel { id: settings }
}
