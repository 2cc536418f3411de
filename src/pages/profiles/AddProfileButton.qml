pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Profiles

// The profiles page's floating button: the add-profile sheet.
CommonFloatingActionButton {
    objectName: "addProfileButton"
    iconText: "add"
    label: adding.text("addProfile", adding.revision)
    onClicked: adding.openSheet(Qt.createComponent(Qt.resolvedUrl("AddProfileSheet.qml")))

    AddProfileModel { id: adding }
}
