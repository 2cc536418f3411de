pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Vantorel.Components
import Vantorel.Shell
import Vantorel.Pages.Panel

// One ticket: its subject and state, the conversation, and for an open ticket
// the reply bar and the close button.
FocusScope {
    id: root
    objectName: "TicketDetailPage"

    property RouteHandle closeRoute
    property var ticket
    property string token
    property TicketsModel ticketList
    readonly property TicketDetailModel model: detail
    readonly property color cardColor: Theme.dark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(1, 1, 1, 0.75)
    readonly property color cardBorder: Theme.dark ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(0, 0, 0, 0.06)

    TicketDetailModel {
        id: detail
        ticket: root.ticket
        token: root.token
        ticketList: root.ticketList
        onScrollToLatestRequested: scrollToEnd.restart()
    }

    PanelPageHeader {
        id: header
        x: 16
        y: 8
        width: parent.width - 32
        height: 56
        title: detail.subject
        titleFont: Theme.titleCompact
        titleLines: 2
        onBack: if (root.closeRoute) root.closeRoute.close()
        PanelHeaderIconButton {
            objectName: "closeTicketButton"
            visible: detail.open
            glyph: detail.closing ? "\ue88b" : "\ue5cd"
            iconColor: Theme.error
            backgroundColor: root.cardColor
            borderColor: root.cardBorder
            onClicked: detail.closeTicket()
        }
    }

    Rectangle {
        id: badge
        objectName: "stateBadge"
        anchors.top: header.bottom
        anchors.topMargin: 8
        x: 16
        width: badgeText.implicitWidth + 24
        height: badgeText.implicitHeight + 10
        radius: 20
        color: detail.open ? Theme.alpha("#10B981", 0.12) : Theme.alpha(Theme.onSurfaceVariant, 0.10)
        Text {
            id: badgeText
            objectName: "stateText"
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: detail.open ? L10n.text("panelTicketStatusOpen", L10n.revision)
                : L10n.text("panelTicketStatusClosed", L10n.revision)
            font.pixelSize: Theme.labelMedium.pixelSize
            font.weight: Font.DemiBold
            color: detail.open ? "#10B981" : Theme.onSurfaceVariant
        }
    }

    Item {
        id: conversation
        anchors.top: badge.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: replyBar.top

        BusyIndicator {
            objectName: "spinner"
            anchors.centerIn: parent
            visible: detail.refreshing && detail.messages.count === 0
            running: visible
        }

        Flickable {
            id: messageList
            objectName: "messageList"
            anchors.fill: parent
            visible: !(detail.refreshing && detail.messages.count === 0)
            contentWidth: width
            contentHeight: messageColumn.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: messageColumn
                x: 16
                width: messageList.width - 32
                Repeater {
                    model: detail.messages
                    delegate: TicketMessageBubble {
                        width: messageColumn.width
                    }
                }
            }

            NumberAnimation {
                id: scrollToEnd
                target: messageList
                property: "contentY"
                to: Math.max(0, messageList.contentHeight - messageList.height)
                duration: 300
                easing.type: Easing.BezierSpline
                easing.bezierCurve: [0.0, 0.0, 0.58, 1.0, 1.0, 1.0]
            }
        }
    }

    Rectangle {
        id: replyBar
        objectName: "replyBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: detail.open ? replyRow.height + 10 + 16 : 16
        color: detail.open ? root.cardColor : "transparent"

        Rectangle {
            visible: detail.open
            width: parent.width
            height: 1.5
            color: root.cardBorder
        }

        Row {
            id: replyRow
            visible: detail.open
            x: 16
            y: 10
            width: parent.width - 32
            spacing: 10

            Rectangle {
                width: replyRow.width - 46 - 10
                height: Math.min(Math.max(replyField.contentHeight, replyMetrics.height), 3 * replyMetrics.height) + 20
                anchors.verticalCenter: parent.verticalCenter
                radius: 14
                color: Theme.alpha(Theme.surfaceContainerHighest, 0.5)

                FontMetrics {
                    id: replyMetrics
                    font.pixelSize: Theme.bodyMedium.pixelSize
                }

                Flickable {
                    x: 14
                    y: 10
                    width: parent.width - 28
                    height: parent.height - 20
                    contentWidth: width
                    contentHeight: replyField.contentHeight
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds

                    TextArea.flickable: TextArea {
                        id: replyField
                        objectName: "replyField"
                        padding: 0
                        wrapMode: TextEdit.Wrap
                        font.pixelSize: Theme.bodyMedium.pixelSize
                        color: Theme.onSurface
                        placeholderText: L10n.text("panelTicketReplyHint", L10n.revision)
                        placeholderTextColor: Theme.onSurfaceVariant
                        background: null
                        text: detail.replyText
                        onTextChanged: detail.replyText = text
                    }
                }
            }

            AbstractButton {
                id: send
                objectName: "sendButton"
                width: 46
                height: 46
                anchors.verticalCenter: parent.verticalCenter
                focusPolicy: Qt.NoFocus
                onClicked: detail.replyTicket()
                background: Rectangle {
                    radius: 14
                    color: Theme.primary
                    opacity: detail.sending ? 0.7 : 1
                    Behavior on opacity { NumberAnimation { duration: 200 } }
                }
                contentItem: Item {
                    Text {
                        anchors.centerIn: parent
                        visible: !detail.sending
                        text: "\ue163"
                        font.family: Theme.iconFont
                        font.pixelSize: 22 * Theme.sizeScale
                        color: "white"
                    }
                    BusyIndicator {
                        objectName: "sendSpinner"
                        anchors.centerIn: parent
                        visible: detail.sending
                        running: detail.sending
                        width: 20
                        height: 20
                        padding: 0
                    }
                }
            }
        }
    }
}
