pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components
import Vantorel.Shell
import Vantorel.Pages.Panel

// The user's support tickets: back and refresh, New Ticket, and the list
// (pull to refresh), the empty view or the error view with Retry.
FocusScope {
    id: root
    objectName: "TicketsPage"

    property RouteHandle closeRoute
    readonly property TicketsModel model: tickets
    readonly property color cardColor: Theme.dark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(1, 1, 1, 0.75)
    readonly property color cardBorder: Theme.dark ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(0, 0, 0, 0.06)

    TicketsModel {
        id: tickets
    }

    PanelPageHeader {
        id: header
        x: 16
        y: 8
        width: parent.width - 32
        height: 52
        title: L10n.text("panelTicketCenter", L10n.revision)
        titleFont: Theme.titlePage
        onBack: if (root.closeRoute) root.closeRoute.close()
        PanelHeaderIconButton {
            objectName: "refreshButton"
            glyph: "\ue5d5"
            backgroundColor: root.cardColor
            borderColor: root.cardBorder
            onClicked: tickets.refresh()
        }
    }

    Button {
        id: newTicket
        objectName: "newTicketButton"
        anchors.top: header.bottom
        anchors.topMargin: 12
        x: 16
        width: parent.width - 32
        height: 50
        onClicked: tickets.openNewTicketPage()
        background: Rectangle {
            radius: 14
            color: Theme.primary
        }
        contentItem: Row {
            spacing: 8
            leftPadding: (newTicket.availableWidth - width) / 2
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "\ue145"
                font.family: Theme.iconFont
                font.pixelSize: 20 * Theme.sizeScale
                color: "white"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: L10n.text("panelNewTicket", L10n.revision)
                font.pixelSize: Theme.bodyProminent.pixelSize
                font.bold: true
                color: "white"
            }
        }
    }

    Item {
        id: content
        anchors.top: newTicket.bottom
        anchors.topMargin: 16
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        BusyIndicator {
            objectName: "spinner"
            anchors.centerIn: parent
            visible: tickets.loading
            running: tickets.loading
            palette.dark: Theme.primary
        }

        ListView {
            id: list
            objectName: "ticketList"
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            visible: !tickets.loading && tickets.errorText === "" && tickets.tickets.count > 0
            model: tickets.tickets
            spacing: 10
            clip: true
            boundsBehavior: Flickable.DragOverBounds
            // Always scrollable, so a short list can be pulled too.
            flickableDirection: Flickable.VerticalFlick
            onDragEnded: if (list.verticalOvershoot < -72) tickets.fetchTickets()
            delegate: TicketListItem {
                required property int index
                width: list.width
                cardColor: root.cardColor
                cardBorder: root.cardBorder
                onClicked: tickets.openTicketDetail(index)
            }

            Text {
                objectName: "pullIndicator"
                anchors.horizontalCenter: parent.horizontalCenter
                y: -list.verticalOvershoot / 2 - height / 2
                visible: list.verticalOvershoot < -8
                rotation: -list.verticalOvershoot * 3
                opacity: Math.min(1, -list.verticalOvershoot / 72)
                text: "\ue5d5"
                font.family: Theme.iconFont
                font.pixelSize: 24 * Theme.sizeScale
                color: Theme.primary
            }
        }

        Column {
            objectName: "emptyView"
            anchors.centerIn: parent
            width: parent.width - 48
            spacing: 8
            visible: !tickets.loading && tickets.errorText === "" && tickets.tickets.count === 0
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "\ue156"
                font.family: Theme.iconFont
                font.pixelSize: 56 * Theme.sizeScale
                color: Theme.alpha(Theme.onSurfaceVariant, 0.35)
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: L10n.text("panelNoTickets", L10n.revision)
                font.pixelSize: Theme.titleMedium.pixelSize
                font.weight: Font.DemiBold
                color: Theme.onSurface
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: L10n.text("panelNoTicketsDesc", L10n.revision)
                font.pixelSize: Theme.bodyCompact.pixelSize
                color: Theme.onSurfaceVariant
            }
            PanelTextButton {
                objectName: "emptyNewTicketButton"
                anchors.horizontalCenter: parent.horizontalCenter
                glyph: "\ue145"
                label: L10n.text("panelNewTicket", L10n.revision)
                onClicked: tickets.openNewTicketPage()
            }
        }

        Column {
            objectName: "errorView"
            anchors.centerIn: parent
            width: parent.width - 48
            spacing: 8
            visible: !tickets.loading && tickets.errorText !== ""
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "\ue000"
                font.family: Theme.iconFont
                font.pixelSize: 48 * Theme.sizeScale
                color: Theme.error
            }
            Text {
                objectName: "errorText"
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: tickets.errorText
                font.pixelSize: Theme.bodyProminent.pixelSize
                color: Theme.error
            }
            PanelTextButton {
                objectName: "retryButton"
                anchors.horizontalCenter: parent.horizontalCenter
                glyph: "\ue5d5"
                label: L10n.text("panelRetry", L10n.revision)
                onClicked: tickets.fetchTickets()
            }
        }
    }
}
