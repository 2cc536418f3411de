pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Main

// The traffic card: the totals up and down, as a donut and as figures.
DashboardCardFrame {
    id: card

    title: L10n.text("trafficUsage", L10n.revision)
    titleIcon: "\ueff2"

    Item {
        id: trafficBox
        width: card.width
        height: card.height
        InfoHeader {
            id: trafficHeader
            width: trafficBox.width
            label: card.title
            icon: card.titleIcon
            bottomPaddingOverride: 0
        }
        Column {
            x: card.cardPadding
            width: trafficBox.width - 2 * card.cardPadding
            anchors.bottom: trafficBox.bottom
            anchors.bottomMargin: card.cardPadding
            spacing: 8

            Item {
                id: chartRow
                width: parent.width
                height: trafficBox.height - trafficHeader.height - card.cardPadding - 2 * (Theme.bodySmall.pixelSize * 1.4) - 16
                readonly property real side: Math.max(chartRow.height - 24, 0)
                readonly property real legendWidth: chartRow.width - chartRow.side - 8
                DonutChart {
                    objectName: "trafficDonut"
                    y: 12
                    width: chartRow.side
                    height: chartRow.side
                    values: [card.cards.totalUp, card.cards.totalDown]
                    colors: [card.darken3PrimaryContainer, card.darken2SecondaryContainer]
                    duration: 300
                    stroke: 10 * Theme.sizeScale
                }
                Column {
                    objectName: "trafficLegend"
                    x: chartRow.side + 8
                    anchors.verticalCenter: parent.verticalCenter
                    width: chartRow.legendWidth
                    spacing: 4
                    visible: chartRow.legendWidth >= Math.max(Theme.measureText(L10n.text("upload", L10n.revision), Theme.bodySmall).width,
                                                              Theme.measureText(L10n.text("download", L10n.revision), Theme.bodySmall).width) + 24
                    Repeater {
                        model: [
                            { label: L10n.text("upload", L10n.revision), tint: card.darken3PrimaryContainer },
                            { label: L10n.text("download", L10n.revision), tint: card.darken2SecondaryContainer }
                        ]
                        delegate: Row {
                            id: legendLine
                            required property var modelData
                            spacing: 4
                            Rectangle { width: 8; height: 20; radius: 3; color: legendLine.modelData.tint }
                            Text {
                                textFormat: Text.PlainText
                                anchors.verticalCenter: parent.verticalCenter
                                width: chartRow.legendWidth - 12
                                text: legendLine.modelData.label
                                font: Theme.bodySmall
                                color: Theme.onSurface
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                        }
                    }
                }
            }
            // A fixed model, so a new total changes texts instead of making new lines.
            Repeater {
                model: 2
                delegate: Item {
                    id: totalLine
                    required property int index
                    readonly property bool up: totalLine.index === 0
                    width: chartRow.width
                    height: Theme.bodySmall.pixelSize * 1.4
                    Text {
                        id: arrow
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: totalLine.up ? "\ue5d8" : "\ue5db"
                        font.family: Theme.iconFont
                        font.pixelSize: 14 * Theme.sizeScale
                        color: totalLine.up ? card.darken3PrimaryContainer : card.darken2SecondaryContainer
                    }
                    Text {
                        objectName: totalLine.up ? "totalUp" : "totalDown"
                        textFormat: Text.PlainText
                        x: arrow.width + 8
                        anchors.verticalCenter: parent.verticalCenter
                        width: totalLine.width - x - unit.width - 4
                        text: totalLine.up ? card.cards.totalUpValue : card.cards.totalDownValue
                        font: Theme.bodySmall
                        color: Theme.onSurface
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Text {
                        id: unit
                        textFormat: Text.PlainText
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: totalLine.up ? card.cards.totalUpUnit : card.cards.totalDownUnit
                        font: Theme.bodySmall
                        color: Theme.alpha(Theme.onSurface, 0.6)
                    }
                }
            }
        }
    }
}
