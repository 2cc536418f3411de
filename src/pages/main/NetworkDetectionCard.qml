pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vantorel.Components
import Vantorel.Pages.Main

// The network detection card: the public address and the flag of its country.
DashboardCardFrame {
    id: card

    titleIcon: "\ue640"

    Item {
        id: detectionBox
        width: card.width
        height: card.height
        Row {
            x: card.cardPadding
            y: card.cardPadding
            width: detectionBox.width - 2 * card.cardPadding
            height: Theme.titleMediumHeight + 16
            spacing: 0
            Item {
                width: Math.max(flagImage.visible ? flagImage.width : countryText.implicitWidth, 24)
                height: parent.height
                Text {
                    textFormat: Text.PlainText
                    visible: !card.cards.hasIp
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.titleIcon
                    font.family: Theme.iconFont
                    font.pixelSize: 24 * Theme.sizeScale
                    color: Theme.onSurfaceVariant
                }
                Image {
                    id: flagImage
                    objectName: "countryFlag"
                    visible: card.cards.hasIp && card.cards.countryFlagSource !== ""
                    anchors.verticalCenter: parent.verticalCenter
                    height: Theme.titleMedium.pixelSize
                    width: Math.round(height * 4 / 3)
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                    source: card.cards.countryFlagSource
                }
                // A code without a flag image is shown as it is.
                Text {
                    id: countryText
                    objectName: "countryCode"
                    textFormat: Text.PlainText
                    visible: card.cards.hasIp && !flagImage.visible
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.cards.countryCode
                    font: Theme.titleMedium
                    color: card.softText
                }
            }
            Item { width: 8; height: 1 }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 32 - 8 - 2 - 16 * Theme.sizeScale
                text: L10n.text("networkDetection", L10n.revision)
                font: Theme.titleSmall
                color: Theme.onSurfaceVariant
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Item { width: 2; height: 1 }
            AbstractButton {
                objectName: "detectionInfo"
                anchors.verticalCenter: parent.verticalCenter
                width: 16 * Theme.sizeScale
                height: 16 * Theme.sizeScale
                padding: 0
                onClicked: card.page.showDetectionTip()
                contentItem: Text {
                    text: "\ue88e"
                    font.family: Theme.iconFont
                    font.pixelSize: 16 * Theme.sizeScale
                    color: Theme.onSurfaceVariant
                }
            }
        }
        Item {
            x: card.cardPadding
            width: detectionBox.width - 2 * card.cardPadding
            height: Theme.bodyMediumHeight + 2
            anchors.bottom: parent.bottom
            anchors.bottomMargin: card.cardPadding
            DashboardFade {
                shown: card.cards.hasIp
                anchors.fill: parent
                TooltipText {
                    objectName: "publicIp"
                    anchors.fill: parent
                    text: card.cards.publicIp
                    font.pixelSize: Theme.bodyMedium.pixelSize + 1
                    color: card.softText
                    maximumLineCount: 1
                }
            }
            DashboardFade {
                shown: !card.cards.hasIp && card.cards.ipLoading
                width: parent.height
                height: parent.height
                MorphingStarIndicator { objectName: "ipLoading"; anchors.fill: parent; anchors.margins: 2; color: Theme.primary }
            }
            DashboardFade {
                shown: !card.cards.hasIp && !card.cards.ipLoading
                anchors.fill: parent
                Text {
                    objectName: "ipTimeout"
                    anchors.fill: parent
                    text: "timeout"
                    color: "#F44336"
                    font.pixelSize: Theme.bodyMedium.pixelSize + 1
                    maximumLineCount: 1
                }
            }
        }
    }
}
