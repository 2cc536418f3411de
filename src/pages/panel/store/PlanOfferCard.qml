pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components

// One plan of the store: its mark, the Current Plan badge, the name, Renew
// or Select, and the description's lines.
Rectangle {
    id: root

    property string name
    property var lines: []
    property bool current: false
    signal selected()

    implicitHeight: column.implicitHeight + 40
    radius: 20
    color: Theme.dark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(1, 1, 1, 0.75)
    border.width: root.current ? 2 : 1
    border.color: root.current ? Theme.primary : (Theme.dark ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(0, 0, 0, 0.08))

    Column {
        id: column
        x: 20
        y: 20
        width: parent.width - 40
        spacing: 12

        Item {
            width: parent.width
            height: 24
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Repeater {
                    model: 2
                    Rectangle {
                        width: 8
                        height: 8
                        radius: 4
                        color: Theme.primary
                    }
                }
            }
            Rectangle {
                objectName: "currentBadge"
                visible: root.current
                anchors.right: parent.right
                height: 24
                width: badgeText.implicitWidth + 20
                radius: 12
                color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.12)
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: L10n.text("panelPlanCurrent", L10n.revision)
                    font.pixelSize: Theme.labelMedium.pixelSize
                    font.bold: true
                    color: Theme.primary
                }
            }
        }
        Text {
            objectName: "planName"
            textFormat: Text.PlainText
            width: parent.width
            text: root.name
            wrapMode: Text.Wrap
            font.pixelSize: Theme.titlePage.pixelSize
            font.bold: true
            color: Theme.onSurface
        }
        Button {
            objectName: "selectButton"
            width: parent.width
            height: 44
            onClicked: root.selected()
            background: Rectangle {
                radius: 12
                color: root.current ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.12) : Theme.primary
            }
            contentItem: Text {
                textFormat: Text.PlainText
                text: root.current ? L10n.text("panelPlanRenew2", L10n.revision) : L10n.text("panelPlanSelect", L10n.revision)
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: Theme.bodyProminent.pixelSize
                font.bold: true
                color: root.current ? Theme.primary : "white"
            }
        }
        Repeater {
            model: root.lines
            Text {
                required property string modelData
                objectName: "planLine"
                width: column.width
                text: modelData
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                font.pixelSize: Theme.bodyMedium.pixelSize
                color: Theme.onSurfaceVariant
            }
        }
    }
}
