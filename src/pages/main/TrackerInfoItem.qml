pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vantorel.Components

// One connection or request: where it goes, its age, process and traffic,
// and its proxy chains as chips; a tap opens its details.
Item {
    id: root

    required property int index
    required property string title
    required property string subtitle
    required property string trackerId
    required property var chains
    // The close button of the connections page.
    property bool closable: false
    signal detailsRequested(int row)
    signal chainClicked(string name)
    signal closeRequested(string id)

    objectName: "trackerItem"
    implicitHeight: column.implicitHeight + 8

    AbstractButton {
        id: rowButton
        objectName: "trackerRow"
        anchors.fill: parent
        onClicked: root.detailsRequested(root.index)
        background: Rectangle {
            color: rowButton.down ? Theme.alpha(Theme.onSurface, 0.08) : "transparent"
        }
    }

    Column {
        id: column
        x: 16
        y: 4
        width: root.width - 32

        Text {
            objectName: "trackerTitle"
            width: column.width
            text: root.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Theme.bodyLarge
            color: Theme.onSurface
        }
        Item { width: 1; height: 6 }
        Text {
            objectName: "trackerSubtitle"
            width: column.width
            text: root.subtitle
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font: Theme.bodyMedium
            color: Theme.onSurfaceVariant
        }
        Item { width: 1; height: 8 }
        Item {
            width: column.width
            height: Math.max(chipList.height, closeButton.visible ? closeButton.height : 0)

            ListView {
                id: chipList
                objectName: "chainChips"
                width: parent.width - (closeButton.visible ? closeButton.width + 8 : 0)
                height: Theme.bodyMediumHeight + 20
                anchors.verticalCenter: parent.verticalCenter
                orientation: ListView.Horizontal
                spacing: 6
                clip: true
                interactive: chipList.contentWidth > chipList.width
                model: root.chains
                delegate: ActionChip {
                    required property string modelData
                    objectName: "chainChip"
                    anchors.verticalCenter: parent?.verticalCenter
                    label: modelData
                    onClicked: root.chainClicked(modelData)
                }
            }
            AppBarIconButton {
                id: closeButton
                objectName: "closeConnection"
                visible: root.closable
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 32
                implicitHeight: 32
                iconText: "\ue14b"
                onClicked: root.closeRequested(root.trackerId)
            }
        }
    }
}
