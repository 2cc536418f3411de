pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// One order: number and status chip, plan, period and amount, the date and
// the copy hint. A tap anywhere copies the number.
Rectangle {
    id: root
    objectName: "orderCard"

    property var order: ({})
    signal tapped()

    implicitHeight: column.implicitHeight + 28
    radius: 18
    border.width: 1.5
    border.color: Theme.dark ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(0, 0, 0, 0.08)
    color: Theme.dark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(1, 1, 1, 0.8)

    TapHandler {
        onTapped: root.tapped()
    }

    Column {
        id: column
        x: 14
        y: 14
        width: parent.width - 28
        spacing: 10

        Item {
            width: parent.width
            height: 26
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                Text {
                    text: "\ue8b0"
                    font.family: Theme.iconFont
                    font.pixelSize: 18 * Theme.sizeScale
                    color: Theme.onSurfaceVariant
                }
                Text {
                    objectName: "tradeNo"
                    textFormat: Text.PlainText
                    text: root.order.tradeNo ?? ""
                    font.family: Theme.monoFont
                    font.bold: true
                    color: Theme.onSurface
                }
            }
            Rectangle {
                objectName: "statusChip"
                anchors.right: parent.right
                height: 24
                width: chipRow.implicitWidth + 16
                radius: 20
                id: chip
                readonly property color tone: root.order.statusColor ?? "#9CA3AF"
                color: Qt.rgba(tone.r, tone.g, tone.b, 0.12)
                border.color: Qt.rgba(tone.r, tone.g, tone.b, 0.30)
                Row {
                    id: chipRow
                    anchors.centerIn: parent
                    spacing: 5
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 6
                        height: 6
                        radius: 3
                        color: chip.tone
                    }
                    Text {
                        objectName: "statusText"
                        textFormat: Text.PlainText
                        text: root.order.status ?? ""
                        font.pixelSize: Theme.bodySmall.pixelSize
                        color: chip.tone
                    }
                }
            }
        }
        Item {
            width: parent.width
            height: Math.max(plan.implicitHeight, 24)
            Row {
                id: plan
                width: parent.width - amount.width - 12
                spacing: 6
                Text {
                    text: "\ue1a1"
                    font.family: Theme.iconFont
                    font.pixelSize: 18 * Theme.sizeScale
                    color: Theme.onSurfaceVariant
                }
                Text {
                    objectName: "planName"
                    textFormat: Text.PlainText
                    width: Math.min(implicitWidth, plan.width - 120)
                    text: root.order.planName ?? ""
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    color: Theme.onSurface
                }
                Rectangle {
                    height: 22
                    width: periodText.implicitWidth + 12
                    radius: 8
                    color: Theme.surfaceContainer
                    Text {
                        id: periodText
                        objectName: "periodText"
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        text: root.order.period ?? ""
                        font.pixelSize: Theme.bodySmall.pixelSize
                        color: Theme.onSurfaceVariant
                    }
                }
            }
            Text {
                id: amount
                objectName: "amountText"
                textFormat: Text.PlainText
                anchors.right: parent.right
                text: root.order.amount ?? ""
                font.weight: Font.ExtraBold
                font.pixelSize: Theme.bodyLarge.pixelSize
                color: root.order.free ? "#22C55E" : Theme.onSurface
            }
        }
        Item {
            width: parent.width
            height: 20
            Row {
                spacing: 6
                Text {
                    text: "\ue8b5"
                    font.family: Theme.iconFont
                    font.pixelSize: 16 * Theme.sizeScale
                    color: Theme.onSurfaceVariant
                }
                Text {
                    objectName: "dateText"
                    textFormat: Text.PlainText
                    text: root.order.date ?? ""
                    font.pixelSize: Theme.bodyCompact.pixelSize
                    color: Theme.onSurfaceVariant
                }
            }
            Row {
                anchors.right: parent.right
                spacing: 4
                Text {
                    text: "\ue14d"
                    font.family: Theme.iconFont
                    font.pixelSize: 14 * Theme.sizeScale
                    color: Theme.onSurfaceVariant
                }
                Text {
                    objectName: "copyHint"
                    text: L10n.text("panelClickToCopyOrderNum", L10n.revision)
                    font.pixelSize: Theme.bodySmall.pixelSize
                    color: Theme.onSurfaceVariant
                }
            }
        }
    }
}
