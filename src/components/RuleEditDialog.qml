pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components

// The add and edit rule dialog: type, payload, target and the IP options.
CommonDialog {
    id: root

    required property OverlayRoute route
    required property RuleEditDialogModel model

    title: root.model.heading
    actions: [
        TextButton {
            objectName: "confirm"
            text: L10n.text("confirm", L10n.revision)
            onClicked: root.model.confirm()
        }
    ]

    Button {
        objectName: "type"
        text: root.model.typeText
        font: Theme.labelLarge
        onClicked: root.model.chooseType()
    }

    TextField {
        id: content
        objectName: "content"
        width: parent.width
        visible: root.model.takesContent
        text: root.model.content
        placeholderText: L10n.text("content", L10n.revision)
        font: Theme.bodyLarge
        focus: true
        onTextEdited: root.model.content = content.text
        onAccepted: root.model.confirm()
    }

    Text {
        objectName: "contentError"
        textFormat: Text.PlainText
        width: parent.width
        visible: root.model.contentError !== ""
        text: root.model.contentError
        font: Theme.bodySmall
        color: Theme.error
        wrapMode: Text.Wrap
    }

    ComboBox {
        id: target
        objectName: "target"
        width: Math.min(200, parent.width)
        editable: true
        font: Theme.bodyLarge
        model: root.model.targetChoices
        editText: root.model.target
        onActivated: (index) => root.model.target = root.model.targetChoices[index]
        onEditTextChanged: if (target.editText !== root.model.target) root.model.target = target.editText
    }

    Text {
        objectName: "targetError"
        textFormat: Text.PlainText
        width: parent.width
        visible: root.model.targetError !== ""
        text: root.model.targetError
        font: Theme.bodySmall
        color: Theme.error
        wrapMode: Text.Wrap
    }

    Row {
        visible: root.model.takesIpOptions
        spacing: 8

        TextOptionCard {
            objectName: "sourceIp"
            label: L10n.text("sourceIp", L10n.revision)
            isSelected: root.model.src
            onClicked: root.model.toggleSrc()
        }

        TextOptionCard {
            objectName: "noResolve"
            label: L10n.text("noResolve", L10n.revision)
            isSelected: root.model.noResolve
            onClicked: root.model.toggleNoResolve()
        }
    }
}
