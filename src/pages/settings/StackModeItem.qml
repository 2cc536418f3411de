pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vantorel.Components
import Vantorel.Pages.Settings

// The stored TUN stack; the core is always given the mixed stack here.
ListItem {
    id: root

    required property NetworkSettingsModel model

    title: root.model.text("stackMode")
    subtitle: root.model.stack
    leftPadding: 16
    rightPadding: 16
    onClicked: menu.popup()

    Menu {
        id: menu
        Repeater {
            model: root.model.stacks
            delegate: MenuItem {
                required property string modelData
                text: modelData
                checkable: true
                checked: modelData === root.model.stack
                onTriggered: root.model.stack = modelData
            }
        }
    }
}
