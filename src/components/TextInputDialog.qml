pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components

// The multi-line text dialog: Submit with a non-empty text, Reset to the default.
CommonDialog {
    id: root

    required property OverlayRoute route
    required property TextInputDialogModel model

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

    TextArea {
        id: area
        objectName: "field"
        width: parent.width
        text: root.model.value
        wrapMode: TextEdit.Wrap
        font: Theme.bodyLarge
        focus: true
        onTextChanged: root.model.edit(area.text)
        background: Rectangle {
            radius: 4
            color: "transparent"
            border.width: 1
            border.color: area.activeFocus ? Theme.primary : Theme.outline
        }
    }
}
