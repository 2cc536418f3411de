pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Profiles

// The profiles page's floating button: the add-profile sheet.
CommonFloatingActionButton {
    objectName: "addProfileButton"
    iconText: "add"
    label: L10n.text("addProfile", L10n.revision)
    onClicked: adding.openSheet(Qt.createComponent(Qt.resolvedUrl("AddProfileSheet.qml")))

    AddProfileModel { id: adding }
}
