pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Main

// The network speed card: the current speed and its line chart.
DashboardCardFrame {
    id: card

    title: L10n.text("networkSpeed", L10n.revision)
    titleIcon: "\ue9e4"

    Item {
        width: card.width
        height: card.height
        Row {
            id: speedTop
            x: 0
            width: parent.width
            InfoHeader {
                id: speedHeader
                width: speedTop.width - speedLabel.width - 8 - card.cardPadding
                label: card.title
                icon: card.titleIcon
                bottomPaddingOverride: 0
            }
            Text {
                id: speedLabel
                objectName: "speedText"
                textFormat: Text.PlainText
                anchors.bottom: speedHeader.bottom
                text: card.cards.speedText
                font: Theme.bodySmall
                color: Theme.alpha(Theme.onSurfaceVariant, 0.8)
                maximumLineCount: 1
            }
        }
        LineChart {
            objectName: "speedChart"
            x: card.cardPadding
            y: speedTop.height + 16
            width: parent.width - 2 * card.cardPadding
            height: parent.height - y - card.cardPadding
            points: card.cards.speedPoints
            color: Theme.primary
            duration: 0
        }
    }
}
