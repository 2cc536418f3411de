pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Main

// The memory card: the core's memory in use; a click asks for a collection.
DashboardCardFrame {
    id: card

    title: L10n.text("memoryInfo", L10n.revision)
    titleIcon: "\ue322"
    onClicked: card.cards.requestForceGc()

    Item {
        id: memoryBox
        width: card.width
        height: card.height
        Component.onCompleted: card.cards.startMemoryPolling()
        Component.onDestruction: card.cards.stopMemoryPolling()
        InfoHeader {
            width: memoryBox.width
            label: card.title
            icon: card.titleIcon
            bottomPaddingOverride: 0
        }
        Row {
            x: card.cardPadding
            height: Theme.bodyMediumHeight + 2
            anchors.bottom: parent.bottom
            anchors.bottomMargin: card.cardPadding
            spacing: 8
            DashboardBottomText { objectName: "memoryValue"; height: parent.height; text: card.cards.memoryValue }
            DashboardBottomText { height: parent.height; text: card.cards.memoryUnit }
        }
    }
}
