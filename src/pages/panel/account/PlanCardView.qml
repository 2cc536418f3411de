pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components
import Vantorel.Pages.Panel

// The plan: name and state, expiry, traffic with its bar, reset days and
// renew; without a plan the no-plan card with its buy button.
Rectangle {
    id: root
    objectName: "planCard"

    required property PanelAccountModel account
    // The bar's fill, run up from 0 when first shown and moved on every change.
    property real fill: 0

    implicitHeight: root.account.hasPlan ? planColumn.implicitHeight + 40 : noPlan.implicitHeight + 40
    radius: 24
    color: Theme.surfaceContainer
    border.width: 1.5
    border.color: Theme.outlineVariant

    Component.onCompleted: root.fill = Qt.binding(() => root.account.remaining)
    Behavior on fill { NumberAnimation { duration: 1000; easing.type: Easing.Bezier; easing.bezierCurve: [0.165, 0.84, 0.44, 1.0, 1, 1] } }

    Column {
        id: planColumn
        visible: root.account.hasPlan
        x: 20
        y: 20
        width: root.width - 40
        spacing: 12

        Item {
            width: parent.width
            height: 28
            Text {
                objectName: "planName"
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - chip.width - 8
                elide: Text.ElideRight
                text: root.account.planName
                font.pixelSize: Theme.titleProminent.pixelSize
                font.bold: true
                color: Theme.onSurface
            }
            Rectangle {
                id: chip
                objectName: "planChip"
                readonly property color tone: root.account.planActive ? "#10B981" : "#EF4444"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: chipRow.implicitWidth + 20
                height: 26
                radius: 20
                color: Qt.rgba(chip.tone.r, chip.tone.g, chip.tone.b, 0.9)
                Row {
                    id: chipRow
                    anchors.centerIn: parent
                    spacing: 6
                    Rectangle { anchors.verticalCenter: parent.verticalCenter; width: 6; height: 6; radius: 3; color: "white" }
                    Text {
                        objectName: "planChipLabel"
                        textFormat: Text.PlainText
                        text: root.account.planActive ? L10n.text("panelPlanActive", L10n.revision) : L10n.text("panelPlanExpired", L10n.revision)
                        font.pixelSize: Theme.labelMedium.pixelSize
                        font.weight: Font.DemiBold
                        color: "white"
                    }
                }
            }
        }
        Text {
            objectName: "expiryLine"
            textFormat: Text.PlainText
            visible: root.account.expiry.length > 0
            text: L10n.text("panelExpiry", L10n.revision) + "：" + root.account.expiry
            font.pixelSize: Theme.bodyCompact.pixelSize
            color: Theme.onSurfaceVariant
        }
        Item {
            width: parent.width
            height: 20
            Text { text: L10n.text("panelSubscriptionPlan", L10n.revision); font.pixelSize: Theme.bodyCompact.pixelSize; color: Theme.onSurfaceVariant }
            Text {
                objectName: "trafficLine"
                textFormat: Text.PlainText
                anchors.right: parent.right
                text: L10n.text("panelTrafficUsed", L10n.revision) + " " + root.account.used + " / " + L10n.text("panelTrafficTotal", L10n.revision) + " " + root.account.total
                font.pixelSize: Theme.bodyCompact.pixelSize
                color: Theme.onSurface
            }
        }
        Rectangle {
            objectName: "trafficTrack"
            width: parent.width
            height: 12
            radius: 8
            color: Qt.rgba(1, 1, 1, 0.35)
            border.width: 1
            border.color: Theme.outlineVariant
            Rectangle {
                objectName: "trafficFill"
                height: parent.height
                radius: 8
                width: parent.width * root.fill
                color: root.account.barColor
            }
        }
        Item {
            width: parent.width
            height: Math.max(18, resetText.implicitHeight, remainingText.implicitHeight)
            Text {
                id: resetText
                objectName: "resetText"
                textFormat: Text.PlainText
                text: root.account.resetDays > 0 ? L10n.format("panelTrafficResetDays", [root.account.resetDays], L10n.revision)
                    : root.account.planExpired ? L10n.text("panelPlanExpiredTip", L10n.revision) : ""
                font.pixelSize: Theme.bodySmall.pixelSize
                color: root.account.planExpired ? "#EF4444" : "#F59E0B"
            }
            Text {
                id: remainingText
                objectName: "remainingText"
                textFormat: Text.PlainText
                anchors.right: parent.right
                visible: root.account.residue.length > 0
                text: L10n.text("panelTrafficRemaining", L10n.revision) + " " + root.account.residue
                font.pixelSize: Theme.bodySmall.pixelSize
                color: root.account.barColor
            }
        }
        Button {
            objectName: "renewButton"
            visible: root.account.planExpired
            width: parent.width
            height: 46
            onClicked: root.account.openStore()
            background: Rectangle { radius: 14; color: Theme.primary }
            contentItem: Text {
                text: L10n.text("panelRenewPlan", L10n.revision)
                font.pixelSize: Theme.bodyProminent.pixelSize
                font.weight: Font.DemiBold
                color: "white"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }

    Column {
        id: noPlan
        objectName: "noPlanCard"
        visible: !root.account.hasPlan
        x: 20
        y: 20
        width: root.width - 40
        spacing: 10
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: "\ueb9b"; font.family: Theme.iconFont; font.pixelSize: 40 * Theme.sizeScale; color: Theme.primary }
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: L10n.text("panelNoPlan", L10n.revision); font.pixelSize: Theme.titleCompact.pixelSize; font.bold: true; color: Theme.onSurface }
        Text { width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap; text: L10n.text("panelNoPlanDesc", L10n.revision); font.pixelSize: Theme.bodyCompact.pixelSize; color: Theme.onSurfaceVariant }
        Button {
            objectName: "buyButton"
            width: parent.width
            height: 46
            onClicked: root.account.openStore()
            background: Rectangle { radius: 14; color: Theme.primary }
            contentItem: Text {
                text: L10n.text("panelBuyNow", L10n.revision)
                font.pixelSize: Theme.bodyProminent.pixelSize
                font.weight: Font.DemiBold
                color: "white"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
}
