import QtQuick
import Vantorel.Pages.Panel

AuthPage {
    objectName: "PanelRegisterPage"
}
