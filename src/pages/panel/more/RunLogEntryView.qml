import QtQuick
import Vantorel.Components

// One run log entry: the first line in the level's colour, the lines after
// it smaller below; issues carry a border in their colour.
Rectangle {
    id: root

    property string firstLine
    property string rest
    property string level: "normal"
    property color background: Theme.surfaceContainerLow
    property color normalBorder: Theme.outlineVariant
    readonly property bool issue: root.level !== "normal"
    readonly property color levelColor: root.level === "error" ? Theme.error
        : root.level === "warning" ? Theme.tertiary : Theme.onSurfaceVariant

    implicitHeight: column.implicitHeight + 24
    radius: 16
    color: root.background
    border.width: 1.5
    border.color: root.issue ? Theme.alpha(root.levelColor, 0.35) : root.normalBorder

    Column {
        id: column
        x: 12
        y: 12
        width: root.width - 24
        spacing: 6

        Text {
            objectName: "entryFirstLine"
            width: parent.width
            text: root.firstLine
            textFormat: Text.PlainText
            wrapMode: Text.WrapAnywhere
            font.family: "monospace"
            font.pixelSize: Theme.labelMedium.pixelSize
            font.weight: root.issue ? Font.DemiBold : Font.Normal
            color: root.levelColor
        }
        Text {
            objectName: "entryRest"
            width: parent.width
            visible: root.rest !== ""
            text: root.rest
            textFormat: Text.PlainText
            wrapMode: Text.WrapAnywhere
            font.family: "monospace"
            font.pixelSize: Theme.labelSmall.pixelSize
            color: Theme.alpha(Theme.onSurfaceVariant, 0.85)
        }
    }
}
