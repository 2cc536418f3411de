pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// One log entry: the payload in its level's colour, selectable; under it the
// level as a chip that filters by it, and the time.
Item {
    id: root

    required property string payload
    required property string levelName
    required property color levelColour
    required property bool hasLevelColour
    required property string dateTime
    signal addKeyword(string keyword)

    objectName: "logItem"
    implicitHeight: column.implicitHeight + 8

    Column {
        id: column
        x: 16
        y: 4
        width: root.width - 32

        TextEdit {
            objectName: "logPayload"
            width: column.width
            readOnly: true
            selectByMouse: true
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            text: root.payload
            font: Theme.bodyLarge
            color: root.hasLevelColour ? root.levelColour : Theme.onSurface
        }
        Item { width: 1; height: 16 }
        Item {
            width: column.width
            height: Math.max(levelChip.implicitHeight, time.implicitHeight)
            ActionChip {
                id: levelChip
                objectName: "levelChip"
                anchors.verticalCenter: parent.verticalCenter
                label: root.levelName
                onClicked: root.addKeyword(root.levelName)
            }
            Text {
                id: time
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: root.dateTime
                textFormat: Text.PlainText
                font: Theme.bodySmall
                color: Theme.onSurfaceVariant
            }
        }
    }
}
