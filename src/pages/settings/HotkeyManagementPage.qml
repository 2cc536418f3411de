pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// The five actions with their bindings; a tap records a new one.
SettingsPageFrame {
    id: root
    objectName: "HotkeyManagementPage"

    titleKey: "hotkeyManagement"

    HotkeyManagementModel { id: hotkeys }

    Flickable {
        id: list
        anchors.fill: parent
        clip: true
        contentHeight: rows.implicitHeight + 16
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: rows
            width: list.width
            Repeater {
                model: hotkeys.rows
                delegate: ListItem {
                    id: row
                    required property var modelData
                    required property int index
                    objectName: "hotkey_" + row.modelData.action
                    width: list.width
                    title: row.modelData.title
                    subtitle: row.modelData.binding
                    leftPadding: 16
                    rightPadding: 16
                    onTapped: hotkeys.open(row.index)
                }
            }
        }
    }
}
