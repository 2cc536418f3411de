pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components
import Vantorel.Pages.Panel

// The account tab: greeting, plan card, store, orders, invitations, sign-out.
Item {
    id: root
    objectName: "PanelAccountPage"

    property AccountTabActions actions
    readonly property PanelAccountModel model: account
    // The refresh icon's turn, one per second while syncing.
    property real spinAngle

    PanelAccountModel {
        id: account
        actions: root.actions
    }

    NumberAnimation on spinAngle {
        from: 0
        to: 360
        duration: 1000
        loops: Animation.Infinite
        running: account.syncing
        onRunningChanged: if (!running) root.spinAngle = 0
    }

    Item {
        id: header
        x: 20
        y: 16
        width: parent.width - 40
        height: 48
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: L10n.text("panelAccount", L10n.revision)
            font.pixelSize: Theme.headlineMedium.pixelSize
            font.bold: true
            color: Theme.onSurface
        }
        AuthIconButton {
            id: refreshButton
            objectName: "refreshButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            glyph: "\ue5d5"
            onClicked: account.refresh()
            contentItem: Text {
                textFormat: Text.PlainText
                text: refreshButton.glyph
                rotation: root.spinAngle
                font.family: Theme.iconFont
                font.pixelSize: 22 * Theme.sizeScale
                color: Theme.onSurface
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }

    PullToRefreshFlickable {
        id: body
        objectName: "accountBody"
        anchors.top: header.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        width: parent.width
        refreshing: account.syncing
        onPulled: account.refresh()
        contentHeight: Math.max(column.implicitHeight + 40, height + 1)

        Column {
            id: column
            x: 20
            width: body.width - 40
            spacing: 16

            Text {
                objectName: "greeting"
                textFormat: Text.PlainText
                width: parent.width
                elide: Text.ElideRight
                text: account.greeting
                font.pixelSize: Theme.titleCompact.pixelSize
                color: Theme.onSurfaceVariant
            }
            PlanCardSkeleton {
                objectName: "planSkeleton"
                visible: account.loading
                width: parent.width
            }
            PlanCardView {
                visible: !account.loading
                width: parent.width
                account: account
            }
            Rectangle {
                objectName: "menuCard"
                width: parent.width
                height: menu.implicitHeight
                radius: 20
                color: Theme.surfaceContainer
                border.width: 1.5
                border.color: Theme.outlineVariant
                Column {
                    id: menu
                    width: parent.width
                    AccountMenuRow { objectName: "storeRow"; width: parent.width; glyph: "\uea12"; label: L10n.text("panelOnlineStore", L10n.revision); onClicked: account.openStore() }
                    Rectangle { x: 16; width: parent.width - 32; height: 1; color: Theme.outlineVariant }
                    AccountMenuRow { objectName: "ordersRow"; width: parent.width; glyph: "\ue8b0"; label: L10n.text("panelMyOrders", L10n.revision); onClicked: account.openOrders() }
                    Rectangle { x: 16; width: parent.width - 32; height: 1; color: Theme.outlineVariant }
                    AccountMenuRow { objectName: "invitesRow"; width: parent.width; glyph: "\ue8f6"; label: L10n.text("panelReferral", L10n.revision); onClicked: account.openInvites() }
                }
            }
            Button {
                objectName: "signOutButton"
                width: parent.width
                height: 56
                onClicked: account.askSignOut()
                background: Rectangle {
                    radius: 18
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: "#EF4444" }
                        GradientStop { position: 1; color: Qt.rgba(0xEF / 255, 0x44 / 255, 0x44 / 255, 0.75) }
                    }
                }
                contentItem: Text {
                    text: L10n.text("panelLogout", L10n.revision)
                    font.pixelSize: Theme.titleMedium.pixelSize
                    font.weight: Font.DemiBold
                    color: "white"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }
}
