pragma ComponentBehavior: Bound
import QtQuick

// Five bars; as many are green as the level (0 to 5) says.
Item {
    id: root

    property int level: 0

    implicitHeight: 12
    Row {
        id: bars
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        y: 8
        spacing: 6
        Repeater {
            model: 5
            Rectangle {
                required property int index
                objectName: "strengthBar" + index
                readonly property bool filled: index < root.level
                width: (bars.width - 4 * bars.spacing) / 5
                height: 4
                radius: 2
                color: filled ? "#6EE7B7" : Qt.rgba(0x9e / 255, 0x9e / 255, 0x9e / 255, 0.3)
            }
        }
    }
}
