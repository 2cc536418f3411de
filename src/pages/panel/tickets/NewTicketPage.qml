pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components
import Vantorel.Shell
import Vantorel.Pages.Panel

// The form of a new support ticket: subject, priority and description.
FocusScope {
    id: root
    objectName: "NewTicketPage"

    property RouteHandle closeRoute
    property string token
    property TicketsModel ticketList
    readonly property NewTicketModel model: form
    readonly property color cardColor: Theme.dark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(1, 1, 1, 0.75)
    readonly property color cardBorder: Theme.dark ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(0, 0, 0, 0.06)

    NewTicketModel {
        id: form
        token: root.token
        ticketList: root.ticketList
        closeRoute: root.closeRoute
    }

    PanelPageHeader {
        id: header
        x: 16
        y: 8
        width: parent.width - 32
        height: 52
        title: L10n.text("panelNewTicket", L10n.revision)
        titleFont: Theme.titlePage
        onBack: if (root.closeRoute) root.closeRoute.close()
    }

    Flickable {
        id: scroller
        anchors.top: header.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: card.height + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Rectangle {
            id: card
            x: 16
            width: scroller.width - 32
            height: fields.implicitHeight + 40
            radius: 20
            color: root.cardColor
            border.width: 1.5
            border.color: root.cardBorder

            Column {
                id: fields
                x: 20
                y: 20
                width: parent.width - 40
                spacing: 10

                Text {
                    text: L10n.text("panelTicketSubjectHint", L10n.revision)
                    font.pixelSize: Theme.labelLarge.pixelSize
                    font.weight: Font.DemiBold
                    color: Theme.onSurface
                }
                TicketTextField {
                    id: subjectField
                    objectName: "subjectField"
                    width: parent.width
                    hintText: L10n.text("panelTicketSubjectHint", L10n.revision)
                    maximumLines: 1
                    onTextChanged: form.subject = text
                    onEditingFinished: root.forceActiveFocus()
                }
                Item { width: 1; height: 4 }
                Text {
                    text: L10n.text("panelTicketLevel", L10n.revision)
                    font.pixelSize: Theme.labelLarge.pixelSize
                    font.weight: Font.DemiBold
                    color: Theme.onSurface
                }
                Row {
                    spacing: 10
                    Repeater {
                        model: form.levels
                        delegate: AbstractButton {
                            id: chip
                            required property var modelData
                            readonly property bool selected: form.level === chip.modelData.level
                            readonly property color tint: chip.modelData.colour === "green" ? "#10B981"
                                : chip.modelData.colour === "amber" ? "#F59E0B" : Theme.error
                            objectName: "level" + chip.modelData.level
                            focusPolicy: Qt.NoFocus
                            leftPadding: 16
                            rightPadding: 16
                            topPadding: 10
                            bottomPadding: 10
                            implicitWidth: implicitContentWidth + leftPadding + rightPadding
                            implicitHeight: implicitContentHeight + topPadding + bottomPadding
                            onClicked: form.selectLevel(chip.modelData.level)
                            background: Rectangle {
                                radius: 12
                                color: chip.selected ? Theme.alpha(chip.tint, 0.15) : root.cardColor
                                border.width: chip.selected ? 2 : 1.5
                                border.color: chip.selected ? chip.tint : root.cardBorder
                                Behavior on color { ColorAnimation { duration: 200 } }
                                Behavior on border.color { ColorAnimation { duration: 200 } }
                            }
                            contentItem: Text {
                                textFormat: Text.PlainText
                                text: L10n.text(chip.modelData.key, L10n.revision)
                                font.pixelSize: Theme.bodyCompact.pixelSize
                                font.weight: Font.DemiBold
                                color: chip.selected ? chip.tint : Theme.onSurfaceVariant
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                Behavior on color { ColorAnimation { duration: 200 } }
                            }
                        }
                    }
                }
                Item { width: 1; height: 4 }
                Text {
                    text: L10n.text("panelTicketMessageHint", L10n.revision)
                    font.pixelSize: Theme.labelLarge.pixelSize
                    font.weight: Font.DemiBold
                    color: Theme.onSurface
                }
                TicketTextField {
                    objectName: "messageField"
                    width: parent.width
                    hintText: L10n.text("panelTicketMessageHint", L10n.revision)
                    minimumLines: 4
                    maximumLines: 6
                    onTextChanged: form.message = text
                }
                Item { width: 1; height: 6 }
                Button {
                    id: submit
                    objectName: "submitButton"
                    width: parent.width
                    height: 52
                    enabled: !form.submitting
                    onClicked: form.submitTicket()
                    background: Rectangle {
                        radius: 14
                        color: Theme.primary
                        opacity: form.submitting ? 0.7 : 1
                    }
                    contentItem: Item {
                        Row {
                            anchors.centerIn: parent
                            spacing: 8
                            BusyIndicator {
                                objectName: "submitSpinner"
                                anchors.verticalCenter: parent.verticalCenter
                                visible: form.submitting
                                running: form.submitting
                                width: 18
                                height: 18
                                padding: 0
                                palette.dark: "white"
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                visible: !form.submitting
                                text: "\ue163"
                                font.family: Theme.iconFont
                                font.pixelSize: 18 * Theme.sizeScale
                                color: "white"
                            }
                            Text {
                                objectName: "submitLabel"
                                textFormat: Text.PlainText
                                anchors.verticalCenter: parent.verticalCenter
                                text: form.submitting ? L10n.text("panelTicketSubmitting", L10n.revision)
                                    : L10n.text("panelTicketSubmit", L10n.revision)
                                font.pixelSize: Theme.bodyProminent.pixelSize
                                font.bold: true
                                color: "white"
                            }
                        }
                    }
                }
            }
        }
    }
}
