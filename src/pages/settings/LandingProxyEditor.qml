pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components
import Vantorel.Pages.Settings

// The editor of one landing entry, in a bottom sheet: the type buttons and
// the five fields; Save checks the server and the port.
Item {
    id: root
    objectName: "LandingProxyEditor"

    property OverlayRoute route: null
    property var entry: ({})
    property bool editing: false

    implicitWidth: 360
    implicitHeight: column.implicitHeight + 24

    LandingEditorModel {
        id: form
        entry: root.entry
    }

    component Field: OutlinedTextField {
        id: field
        required property string name
        property string value
        signal edited(string text)
        objectName: field.name
        width: column.width
        surfaceColor: Theme.surfaceContainerLow
        text: field.value
        onTextEdited: field.edited(field.text)
    }

    component TypeButton: AbstractButton {
        id: typeButton
        required property string type
        required property string label
        objectName: "type_" + typeButton.type
        width: (column.width - 12) / 2
        implicitHeight: 44
        checked: form.type === typeButton.type
        onClicked: form.type = typeButton.type
        background: Rectangle {
            radius: 12
            color: typeButton.checked ? Theme.primaryContainer : "transparent"
            border.width: typeButton.checked ? 2 : 1
            border.color: typeButton.checked ? Theme.primary : Theme.outlineVariant
        }
        contentItem: Text {
            textFormat: Text.PlainText
            text: typeButton.label
            font: Theme.labelLarge
            color: typeButton.checked ? Theme.onPrimaryContainer : Theme.onSurfaceVariant
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }

    Column {
        id: column
        x: 20
        width: root.width - 40
        spacing: 12

        Item {
            width: column.width
            height: 20
            Rectangle {
                objectName: "dragHandle"
                anchors.centerIn: parent
                width: 32
                height: 4
                radius: 2
                color: Theme.onSurfaceVariant
            }
        }

        Text {
            objectName: "editorTitle"
            textFormat: Text.PlainText
            width: column.width
            text: L10n.text(root.editing ? "landingEdit" : "landingAdd", L10n.revision)
            font.pixelSize: 18 * Theme.sizeScale
            font.bold: true
            color: Theme.onSurface
        }

        Row {
            spacing: 12
            TypeButton { type: "socks5"; label: "SOCKS5" }
            TypeButton { type: "http"; label: "HTTP" }
        }

        Field {
            name: "nameField"
            label: L10n.text("name", L10n.revision)
            value: form.name
            onEdited: (text) => form.name = text
        }
        Field {
            name: "serverField"
            label: L10n.text("landingServer", L10n.revision) + " (" + L10n.text("landingServerHint", L10n.revision) + ")"
            value: form.server
            inputMethodHints: Qt.ImhUrlCharactersOnly
            onEdited: (text) => form.server = text
        }
        Field {
            name: "portField"
            label: L10n.text("port", L10n.revision)
            value: form.port
            inputMethodHints: Qt.ImhDigitsOnly
            validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
            onEdited: (text) => form.port = text
        }
        Field {
            name: "usernameField"
            label: L10n.text("usernameLabel", L10n.revision)
            value: form.username
            onEdited: (text) => form.username = text
        }
        Field {
            id: passwordField
            name: "passwordField"
            label: L10n.text("password", L10n.revision)
            value: form.password
            echoMode: form.passwordHidden ? TextInput.Password : TextInput.Normal
            passwordCharacter: "•"
            inputMethodHints: Qt.ImhSensitiveData
            rightPadding: 44
            onEdited: (text) => form.password = text

            AbstractButton {
                objectName: "passwordEye"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 40
                height: 40
                onClicked: form.passwordHidden = !form.passwordHidden
                contentItem: Text {
                    textFormat: Text.PlainText
                    text: form.passwordHidden ? "visibility_off" : "visibility"
                    font.family: Theme.iconFont
                    font.pixelSize: 20 * Theme.sizeScale
                    color: Theme.onSurfaceVariant
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }

        Row {
            spacing: 12
            Button {
                objectName: "cancelButton"
                width: (column.width - 12) / 2
                text: L10n.text("cancel", L10n.revision)
                font: Theme.labelLarge
                onClicked: form.cancel(root)
            }
            Button {
                objectName: "saveButton"
                width: (column.width - 12) / 2
                highlighted: true
                text: L10n.text("save", L10n.revision)
                font: Theme.labelLarge
                onClicked: form.save(root)
            }
        }
    }
}
