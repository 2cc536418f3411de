pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components
import Vantorel.Pages.Settings

// The WebDAV binding: address, account and password, checked on Save.
CommonDialog {
    id: root

    required property OverlayRoute route
    required property WebDAVFormModel model

    title: root.model.heading
    actions: [
        TextButton {
            objectName: "delete"
            visible: root.model.canDelete
            text: L10n.text("delete", L10n.revision)
            onClicked: root.model.remove()
        },
        TextButton {
            objectName: "save"
            text: L10n.text("save", L10n.revision)
            onClicked: root.model.save()
        }
    ]

    component Field: Column {
        id: field
        required property string name
        required property string label
        required property string icon
        required property string value
        required property string error
        property string help: ""
        property bool secret: false
        signal edited(string text)
        width: parent ? parent.width : 0
        spacing: 2
        Row {
            width: parent.width
            spacing: 8
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: field.icon
                font.family: Theme.iconFont
                font.pixelSize: 20 * Theme.sizeScale
                color: Theme.onSurfaceVariant
            }
            TextField {
                objectName: field.name
                width: parent.width - 28
                text: field.value
                placeholderText: field.label
                font: Theme.bodyLarge
                echoMode: field.secret ? TextInput.Password : TextInput.Normal
                inputMethodHints: field.secret ? Qt.ImhSensitiveData : Qt.ImhUrlCharactersOnly
                onTextEdited: field.edited(text)
            }
        }
        Text {
            objectName: field.name + "Help"
            textFormat: Text.PlainText
            width: parent.width
            visible: field.error === "" && field.help !== ""
            text: field.help
            font: Theme.bodySmall
            color: Theme.onSurfaceVariant
            wrapMode: Text.Wrap
        }
        Text {
            objectName: field.name + "Error"
            textFormat: Text.PlainText
            width: parent.width
            visible: field.error !== ""
            text: field.error
            font: Theme.bodySmall
            color: Theme.error
            wrapMode: Text.Wrap
        }
    }

    Column {
        width: parent.width
        spacing: 12
        Field {
            name: "address"
            label: L10n.text("address", L10n.revision)
            help: L10n.text("addressHelp", L10n.revision)
            icon: "link"
            value: root.model.address
            error: root.model.addressError
            onEdited: (text) => root.model.address = text
        }
        Field {
            name: "account"
            label: L10n.text("account", L10n.revision)
            icon: "account_circle"
            value: root.model.account
            error: root.model.accountError
            onEdited: (text) => root.model.account = text
        }
        Field {
            name: "password"
            label: L10n.text("password", L10n.revision)
            icon: "password"
            secret: true
            value: root.model.password
            error: root.model.passwordError
            onEdited: (text) => root.model.password = text
        }
    }
}
