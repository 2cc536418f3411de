pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// A message, or a yes/no question (Cancel only when cancelable).
CommonDialog {
    id: root

    required property OverlayRoute route
    required property MessageDialogModel model

    title: root.model.title
    actions: [
        TextButton {
            objectName: "cancel"
            visible: root.model.cancelable
            text: L10n.text("cancel", L10n.revision)
            onClicked: root.model.cancel()
        },
        TextButton {
            objectName: "confirm"
            text: L10n.text("confirm", L10n.revision)
            onClicked: root.model.confirm()
        }
    ]

    Flickable {
        width: parent.width
        height: Math.min(200, message.implicitHeight)
        contentHeight: message.implicitHeight
        clip: true

        TextEdit {
            id: message
            width: parent.width
            readOnly: true
            selectByMouse: true
            textFormat: root.model.richText ? TextEdit.RichText : TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            text: root.model.message
            font: Theme.bodyMedium
            color: Theme.onSurfaceVariant
        }
    }
}
