import QtQuick
import QtQuick.Controls
import Vantorel.Components
import Vantorel.Pages.Panel

// The Send button of an e-mail code field: a spinner while sending, then the
// seconds left of the countdown.
Button {
    id: root

    required property EmailCodeSender sender

    implicitWidth: 86
    implicitHeight: 56
    enabled: root.sender.canSend
    text: root.sender.label
    background: Rectangle {
        radius: 16
        color: Theme.primary
        opacity: root.enabled ? 1 : 0.5
    }
    contentItem: Item {
        Text {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            visible: !root.sender.sendingCode
            text: root.text
            font.pixelSize: Theme.labelLarge.pixelSize
            font.weight: Font.DemiBold
            color: Theme.onPrimary
        }
        BusyIndicator {
            anchors.centerIn: parent
            visible: root.sender.sendingCode
            running: visible
            width: 22
            height: 22
        }
    }
}
