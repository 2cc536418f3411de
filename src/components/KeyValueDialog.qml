pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components

// The key/value dialog: Confirm when both fields validate.
CommonDialog {
    id: root

    required property OverlayRoute route
    required property KeyValueDialogModel model

    title: root.model.title
    actions: [
        Button {
            objectName: "confirm"
            flat: true
            text: root.model.confirmText
            onClicked: root.model.confirm()
        }
    ]

    TextField {
        id: keyField
        objectName: "keyField"
        width: parent.width
        visible: root.model.hasKey
        text: root.model.keyText
        placeholderText: root.model.keyLabel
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

    TextField {
        id: valueField
        objectName: "valueField"
        width: parent.width
        text: root.model.valueText
        placeholderText: root.model.valueLabel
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
