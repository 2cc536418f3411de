pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Panel

// The commission balance, Transfer, and Withdraw unless the panel hides it.
Flickable {
    id: root

    required property InvitesModel invites

    contentWidth: width
    contentHeight: column.implicitHeight + 24
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    Column {
        id: column
        x: 16
        width: root.width - 32

        Rectangle {
            objectName: "balanceCard"
            width: parent.width
            height: 120
            radius: 20
            border.width: 1.5
            border.color: Theme.alpha(Theme.primary, 0.25)
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Theme.alpha(Theme.primary, 0.16) }
                GradientStop { position: 1; color: Theme.alpha(Theme.primary, 0.05) }
            }
            Column {
                x: 20
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    text: L10n.text("panelAvailableBalance", L10n.revision)
                    font.pixelSize: Theme.bodyCompact.pixelSize
                    font.weight: Font.Medium
                    color: Theme.primary
                }
                Item { width: 1; height: 6 }
                Text {
                    objectName: "availableBalance"
                    textFormat: Text.PlainText
                    text: root.invites.balanceText
                    font.pixelSize: Theme.headlineLarge.pixelSize
                    font.bold: true
                    color: Theme.primary
                }
                Item { width: 1; height: 4 }
                Text {
                    objectName: "pendingLine"
                    textFormat: Text.PlainText
                    text: L10n.text("panelPendingCommission", L10n.revision) + ": " + root.invites.pendingCommissionText
                    font.pixelSize: Theme.bodySmall.pixelSize
                    color: Theme.alpha(Theme.primary, 0.7)
                }
            }
            Rectangle {
                anchors.right: parent.right
                anchors.rightMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                width: 56
                height: 56
                radius: 16
                color: Theme.alpha(Theme.primary, 0.12)
                Text {
                    anchors.centerIn: parent
                    text: "\ue84f"
                    font.family: Theme.iconFont
                    font.pixelSize: 28 * Theme.sizeScale
                    color: Theme.primary
                }
            }
        }

        Item { width: 1; height: 20 }
        Text {
            text: L10n.text("panelTransfer", L10n.revision)
            font.pixelSize: Theme.titleMedium.pixelSize
            font.bold: true
            color: Theme.onSurface
        }
        Item { width: 1; height: 4 }
        Text {
            width: parent.width
            wrapMode: Text.Wrap
            text: L10n.text("panelTransferDesc", L10n.revision)
            font.pixelSize: Theme.bodyCompact.pixelSize
            color: Theme.onSurfaceVariant
        }
        Item { width: 1; height: 12 }
        CommissionActionTile {
            objectName: "transferTile"
            width: parent.width
            glyph: "\ue850"
            label: L10n.text("panelTransferConfirm", L10n.revision)
            onClicked: root.invites.openTransferSheet()
        }

        Column {
            objectName: "withdrawSection"
            width: parent.width
            visible: !root.invites.withdrawalHidden
            Item { width: 1; height: 24 }
            Text {
                text: L10n.text("panelWithdraw", L10n.revision)
                font.pixelSize: Theme.titleMedium.pixelSize
                font.bold: true
                color: Theme.onSurface
            }
            Item { width: 1; height: 4 }
            Text {
                width: parent.width
                wrapMode: Text.Wrap
                text: L10n.text("panelWithdrawDesc", L10n.revision)
                font.pixelSize: Theme.bodyCompact.pixelSize
                color: Theme.onSurfaceVariant
            }
            Item { width: 1; height: 12 }
            CommissionActionTile {
                objectName: "withdrawTile"
                width: parent.width
                glyph: "\ue2eb"
                label: L10n.text("panelWithdrawConfirm", L10n.revision)
                tint: "#10B981"
                onClicked: root.invites.openWithdrawSheet()
            }
            Item { width: 1; height: 8; visible: root.invites.withdrawMethods.length === 0 }
            Rectangle {
                objectName: "noMethodsNote"
                width: parent.width
                visible: root.invites.withdrawMethods.length === 0
                height: note.implicitHeight + 20
                radius: 12
                color: Theme.alpha(Theme.onSurfaceVariant, 0.08)
                Text {
                    x: 12
                    y: 10
                    text: "\ue88e"
                    font.family: Theme.iconFont
                    font.pixelSize: 16 * Theme.sizeScale
                    color: Theme.onSurfaceVariant
                }
                Text {
                    id: note
                    x: 36
                    y: 10
                    width: parent.width - 48
                    wrapMode: Text.Wrap
                    text: L10n.text("panelWithdrawMethodNotConfigured", L10n.revision)
                    font.pixelSize: Theme.bodySmall.pixelSize
                    color: Theme.onSurfaceVariant
                }
            }
        }
    }
}
