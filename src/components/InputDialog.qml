pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// The one-field dialog: Submit when the field validates, Reset when offered.
CommonDialog {
    id: root

    required property OverlayRoute route
    required property InputDialogModel model

    title: root.model.title
    actions: [
        TextButton {
            objectName: "reset"
            visible: root.model.showReset
            text: L10n.text("reset", L10n.revision)
            onClicked: root.model.reset()
        },
        TextButton {
            objectName: "submit"
            text: L10n.text("submit", L10n.revision)
            onClicked: root.model.submit()
        }
    ]

    Row {
        width: parent.width
        spacing: 8

        OutlinedTextField {
            id: field
            objectName: "field"
            width: parent.width - (suffix.visible ? suffix.width + 8 : 0)
            text: root.model.value
            label: root.model.labelText
            hint: root.model.hintText
            error: root.model.errorText !== ""
            inputMethodHints: Qt.ImhUrlCharactersOnly
            focus: true
            onTextEdited: root.model.edit(field.text)
            onActiveFocusChanged: if (!field.activeFocus) root.model.leaveField()
            onAccepted: root.model.submit()
        }

        Text {
            id: suffix
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            visible: root.model.suffixText !== ""
            text: root.model.suffixText
            font: Theme.bodyMedium
            color: Theme.onSurfaceVariant
        }
    }

    Text {
        objectName: "error"
        textFormat: Text.PlainText
        width: parent.width
        visible: root.model.errorText !== ""
        text: root.model.errorText
        font: Theme.bodySmall
        color: Theme.error
        wrapMode: Text.Wrap
    }
}
