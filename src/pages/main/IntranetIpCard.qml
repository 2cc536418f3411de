pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Main

// The intranet IP card: the local address once it is known.
DashboardCardFrame {
    id: card

    title: L10n.text("intranetIP", L10n.revision)
    titleIcon: "\ue1b1"

    Item {
        id: intranetBox
        width: card.width
        height: card.height
        InfoHeader {
            width: intranetBox.width
            label: card.title
            icon: card.titleIcon
            bottomPaddingOverride: 0
        }
        Item {
            x: card.cardPadding
            width: intranetBox.width - 2 * card.cardPadding
            height: Theme.bodyMediumHeight + 2
            anchors.bottom: parent.bottom
            anchors.bottomMargin: card.cardPadding
            DashboardFade {
                shown: !card.cards.localIpKnown
                width: parent.height
                height: parent.height
                MorphingStarIndicator { objectName: "intranetLoading"; anchors.fill: parent; anchors.margins: 2; color: Theme.primary }
            }
            DashboardFade {
                shown: card.cards.localIpKnown
                anchors.fill: parent
                DashboardBottomText {
                    objectName: "intranetText"
                    anchors.fill: parent
                    text: card.cards.localIp === "" ? L10n.text("noNetwork", L10n.revision) : card.cards.localIp
                }
            }
        }
    }
}
