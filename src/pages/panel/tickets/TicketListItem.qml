pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components
import Vantorel.Pages.Panel

// One ticket's card: the open or closed dot, the subject over the date and
// the reply-state badge, and a chevron; the whole card opens the ticket.
AbstractButton {
    id: root

    required property string subject
    required property string dateText
    required property int ticketState
    required property bool open
    property color cardColor
    property color cardBorder

    readonly property color badgeColor: root.ticketState === TicketListModel.WaitingStaff ? "#F59E0B"
        : root.ticketState === TicketListModel.WaitingUser ? Theme.primary : Theme.onSurfaceVariant
    readonly property string badgeKey: root.ticketState === TicketListModel.WaitingStaff ? "panelTicketWaitingStaff"
        : root.ticketState === TicketListModel.WaitingUser ? "panelTicketWaitingUser" : "panelTicketStatusClosed"

    leftPadding: 18
    rightPadding: 18
    topPadding: 14
    bottomPadding: 14
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    focusPolicy: Qt.NoFocus

    background: Rectangle {
        radius: 16
        color: root.cardColor
        border.width: 1.5
        border.color: root.cardBorder
        Rectangle {
            z: -1
            x: 0
            y: 3
            width: parent.width
            height: parent.height
            radius: 16
            color: Qt.rgba(0, 0, 0, Theme.dark ? 0.10 : 0.04)
        }
    }

    contentItem: Row {
        spacing: 12

        Rectangle {
            objectName: "statusDot"
            width: 10
            height: 10
            radius: 5
            anchors.verticalCenter: parent.verticalCenter
            color: root.open ? "#10B981" : Theme.onSurfaceVariant
        }
        Column {
            width: parent.width - 10 - 22 - 24
            spacing: 6
            Text {
                objectName: "subject"
                textFormat: Text.PlainText
                width: parent.width
                text: root.subject
                font.pixelSize: Theme.bodyProminent.pixelSize
                font.weight: Font.DemiBold
                color: Theme.onSurface
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
            }
            Row {
                spacing: 4
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "\ue8b5"
                    font.family: Theme.iconFont
                    font.pixelSize: 12 * Theme.sizeScale
                    color: Theme.onSurfaceVariant
                }
                Text {
                    objectName: "date"
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.dateText
                    font.pixelSize: Theme.bodySmall.pixelSize
                    color: Theme.onSurfaceVariant
                }
                Item { width: 6; height: 1 }
                Label {
                    objectName: "badge"
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    leftPadding: 8
                    rightPadding: 8
                    topPadding: 2
                    bottomPadding: 2
                    text: L10n.text(root.badgeKey, L10n.revision)
                    font.pixelSize: Theme.labelTiny.pixelSize
                    font.weight: Font.DemiBold
                    color: root.badgeColor
                    background: Rectangle {
                        radius: 8
                        color: Theme.alpha(root.badgeColor, 0.12)
                    }
                }
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "\ue5cc"
            font.family: Theme.iconFont
            font.pixelSize: 22 * Theme.sizeScale
            color: Theme.primary
        }
    }
}
