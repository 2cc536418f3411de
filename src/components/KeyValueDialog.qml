pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// The key/value dialog: Confirm when both fields validate.
CommonDialog {
    id: root

    required property OverlayRoute route
    required property KeyValueDialogModel model

    title: root.model.title
    actions: [
        TextButton {
            objectName: "confirm"
            text: L10n.text("confirm", L10n.revision)
            onClicked: root.model.confirm()
        }
    ]

    OutlinedTextField {
        id: keyField
        objectName: "keyField"
        width: parent.width
        visible: root.model.hasKey
        focus: root.model.hasKey
        text: root.model.keyText
        label: root.model.keyLabel
        error: root.model.keyError !== ""
        onTextEdited: root.model.editKey(keyField.text)
    }

    Text {
        textFormat: Text.PlainText
        width: parent.width
        visible: root.model.keyError !== ""
        text: root.model.keyError
        font: Theme.bodySmall
        color: Theme.error
    }

    OutlinedTextField {
        id: valueField
        objectName: "valueField"
        width: parent.width
        focus: !root.model.hasKey
        text: root.model.valueText
        label: root.model.valueLabel
        error: root.model.valueError !== ""
        onTextEdited: root.model.editValue(valueField.text)
        onAccepted: root.model.confirm()
    }

    Text {
        textFormat: Text.PlainText
        width: parent.width
        visible: root.model.valueError !== ""
        text: root.model.valueError
        font: Theme.bodySmall
        color: Theme.error
    }
}
