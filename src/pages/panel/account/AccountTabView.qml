import QtQuick
import Vantorel.Pages.Panel

// The home shell's account tab: the account page with the tab's actions.
PanelAccountPage {
    objectName: "AccountTabView"
    actions: tabActions

    AccountTabActions { id: tabActions }
}
