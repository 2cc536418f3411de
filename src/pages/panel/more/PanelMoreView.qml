pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Pages.Panel

// The home shell's More tab: the More page with its three openings, each a
// page pushed on the root navigator.
Item {
    id: root
    objectName: "PanelMoreView"

    PanelMoreNavigator {
        id: navigator
    }
    PanelMorePage {
        anchors.fill: parent
        onOpenPreferences: navigator.openPreferences()
        onOpenBasicSettings: navigator.openBasicSettings()
        onOpenTickets: navigator.openTickets()
    }
}
