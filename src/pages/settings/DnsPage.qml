import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// The DNS page: its fixed title and one action, Reset, which asks first.
SettingsPageFrame {
    id: root
    objectName: "DnsPage"

    fixedTitle: "DNS"
    actions: [
        AppBarIconButton {
            objectName: "dnsResetButton"
            iconText: "\ue042"
            onClicked: view.settings.resetDns()
        }
    ]

    DnsSettingsView {
        id: view
        objectName: "dnsView"
        anchors.fill: parent
    }
}
