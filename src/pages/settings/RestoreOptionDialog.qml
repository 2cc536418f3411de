pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// What a restore brings back: the profiles only, or everything.
CommonDialog {
    id: root

    required property OverlayRoute route
    required property RestoreOptionModel model

    title: root.model.heading

    Column {
        width: parent.width
        ListItem {
            objectName: "onlyProfiles"
            width: parent.width
            title: L10n.text("restoreOnlyConfig", L10n.revision)
            onTapped: root.model.chooseOnlyProfiles()
        }
        ListItem {
            objectName: "allData"
            width: parent.width
            title: L10n.text("restoreAllData", L10n.revision)
            onTapped: root.model.chooseAll()
        }
    }
}
