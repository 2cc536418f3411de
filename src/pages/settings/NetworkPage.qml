import QtQuick
import Vantorel.Pages.Settings

// The network rows as a page of the advanced configuration.
SettingsPageFrame {
    objectName: "NetworkPage"
    titleKey: "network"

    NetworkSettingsView { anchors.fill: parent }
}
