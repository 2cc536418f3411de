import QtQuick
import QtQuick.Controls
import Vantorel.Components
import Vantorel.Pages.Panel

// "Close Ticket": Cancel, or Close Ticket on the error colour.
Rectangle {
    id: root
    objectName: "TicketCloseDialog"

    property OverlayRoute route
    property TicketCloseDialogModel model

    implicitWidth: 360
    implicitHeight: content.implicitHeight + 48
    radius: 20
    color: Theme.surfaceContainerHigh

    Column {
        id: content
        x: 24
        y: 24
        width: root.width - 48
        spacing: 14

        Text {
            width: parent.width
            wrapMode: Text.Wrap
            text: L10n.text("panelTicketCloseConfirm", L10n.revision)
            font.pixelSize: Theme.titleProminent.pixelSize
            font.bold: true
            color: Theme.onSurface
        }
        Text {
            width: parent.width
            wrapMode: Text.Wrap
            text: L10n.text("panelTicketCloseConfirmDesc", L10n.revision)
            font.pixelSize: Theme.bodyMedium.pixelSize
            color: Theme.onSurfaceVariant
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            PanelTextButton {
                objectName: "cancelButton"
                label: L10n.text("cancel", L10n.revision)
                tint: Theme.onSurfaceVariant
                onClicked: root.model.answer(false)
            }
            Button {
                id: confirm
                objectName: "confirmButton"
                height: 40
                onClicked: root.model.answer(true)
                background: Rectangle {
                    radius: 12
                    color: Theme.error
                }
                contentItem: Text {
                    text: L10n.text("panelTicketClose", L10n.revision)
                    font.pixelSize: Theme.labelLarge.pixelSize
                    font.weight: Font.DemiBold
                    color: "white"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }
}
