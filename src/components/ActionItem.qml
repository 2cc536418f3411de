pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vantorel.Components

// A chip: pressable (action) or with a delete mark (delete).
AbstractButton {
    id: root

    enum ChipType { Action, Delete }

    property int chipType: ActionItem.ChipType.Action
    property string label: ""
    property string avatar: ""
    signal chipPressed()

    padding: 6
    leftPadding: 8
    rightPadding: 8
    onClicked: if (root.chipType === ActionItem.ChipType.Action) root.chipPressed()

    background: Rectangle {
        radius: 8
        color: root.down ? Theme.alpha(Theme.primary, 0.12) : "transparent"
        border.color: Theme.outlineVariant
    }
    contentItem: Row {
        spacing: 4
        Text {
            textFormat: Text.PlainText
            visible: root.avatar.length > 0
            text: root.avatar
            font.family: Theme.iconFont
            font.pixelSize: 18 * Theme.sizeScale
            color: Theme.primary
        }
        Text {
            textFormat: Text.PlainText
            leftPadding: 4
            rightPadding: 4
            text: root.label
            font: Theme.labelLarge
            color: Theme.onSurfaceVariant
        }
        Text {
            objectName: "deleteMark"
            visible: root.chipType === ActionItem.ChipType.Delete
            text: "\ue5cd"
            font.family: Theme.iconFont
            font.pixelSize: 18 * Theme.sizeScale
            color: Theme.onSurfaceVariant
            TapHandler { onTapped: root.chipPressed() }
        }
    }
}
