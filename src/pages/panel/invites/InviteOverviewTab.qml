pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Panel

// Five cards: invited users, commission rate and the three amounts.
Flickable {
    id: root

    required property InvitesModel invites
    property color cardColor
    property color cardBorder

    contentWidth: width
    contentHeight: cards.implicitHeight + 24
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    Column {
        id: cards
        x: 16
        width: root.width - 32
        spacing: 12

        Repeater {
            model: [
                { glyph: "\ue7ef", key: "panelInvitedUsers", value: root.invites.invitedUsersText, name: "invitedUsers" },
                { glyph: "\ueb58", key: "panelCommissionRate", value: root.invites.commissionRateText, name: "commissionRate" },
                { glyph: "\uef64", key: "panelPendingCommission", value: root.invites.pendingCommissionText, name: "pendingCommission" },
                { glyph: "\ue2eb", key: "panelTotalCommission", value: root.invites.totalCommissionText, name: "totalCommission" },
                { glyph: "\ue850", key: "panelBalance", value: root.invites.balanceText, name: "balance" }
            ]
            delegate: Rectangle {
                id: card
                required property var modelData
                width: cards.width
                height: 84
                radius: 20
                color: root.cardColor
                border.width: 1.5
                border.color: root.cardBorder
                Rectangle {
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: 52
                    height: 52
                    radius: 16
                    color: Theme.alpha(Theme.primary, 0.12)
                    Text {
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        text: card.modelData.glyph
                        font.family: Theme.iconFont
                        font.pixelSize: 26 * Theme.sizeScale
                        color: Theme.primary
                    }
                }
                Column {
                    x: 16 + 52 + 16
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        textFormat: Text.PlainText
                        text: L10n.text(card.modelData.key, L10n.revision)
                        font.pixelSize: Theme.bodyCompact.pixelSize
                        font.weight: Font.Medium
                        color: Theme.onSurfaceVariant
                    }
                    Text {
                        objectName: card.modelData.name
                        textFormat: Text.PlainText
                        text: card.modelData.value
                        font.pixelSize: Theme.titleLarge.pixelSize
                        font.bold: true
                        color: Theme.onSurface
                    }
                }
            }
        }
    }
}
