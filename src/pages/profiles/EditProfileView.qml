pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Vantorel.Components
import Vantorel.Pages.Profiles

// The profile edit form in its sheet: the fields, the file row and Save.
// Back asks the form first: with pending content it asks before leaving.
CommonPopScope {
    id: root
    objectName: "EditProfileView"

    property OverlayRoute route: null
    property string profileKey: ""
    readonly property EditProfileModel model: form

    implicitWidth: 360
    implicitHeight: 640
    interceptPop: true
    onPopIntercepted: form.back()

    EditProfileModel {
        id: form
        profileKey: root.profileKey
        view: root
    }

    FileDialog {
        id: uploadPicker
        objectName: "uploadPicker"
        fileMode: FileDialog.OpenFile
        currentFolder: form.downloadsFolder
        onAccepted: form.upload(uploadPicker.selectedFile)
    }

    SheetScaffold {
        anchors.fill: parent
        route: root.route
        title: form.title

        Item {
            width: parent.width
            height: root.height - 80

            Flickable {
                id: scroll
                anchors.fill: parent
                contentHeight: fields.implicitHeight + 96
                clip: true
                boundsBehavior: Flickable.StopAtBounds

                Column {
                    id: fields
                    x: 16
                    y: 8
                    width: scroll.width - 32
                    spacing: 8

                    // The field's label stays above it once the field holds text.
                    Text {
                        objectName: "nameLabel"
                        text: L10n.text("name", L10n.revision)
                        font: Theme.labelMedium
                        color: Theme.onSurfaceVariant
                    }
                    TextField {
                        id: nameField
                        objectName: "nameField"
                        width: parent.width
                        placeholderText: L10n.text("name", L10n.revision)
                        text: form.name
                        font: Theme.bodyLarge
                        onTextEdited: form.name = nameField.text
                        onAccepted: urlField.visible ? urlField.forceActiveFocus() : nameField.focus = false
                    }
                    Text {
                        objectName: "nameError"
                        textFormat: Text.PlainText
                        visible: form.nameError !== ""
                        text: form.nameError
                        font: Theme.bodySmall
                        color: Theme.error
                    }

                    // The field's label stays above it once the field holds text.
                    Text {
                        objectName: "urlLabel"
                        visible: form.isSubscription
                        text: L10n.text("url", L10n.revision)
                        font: Theme.labelMedium
                        color: Theme.onSurfaceVariant
                    }
                    TextField {
                        id: urlField
                        objectName: "urlField"
                        width: parent.width
                        visible: form.isSubscription
                        placeholderText: L10n.text("url", L10n.revision)
                        inputMethodHints: Qt.ImhUrlCharactersOnly
                        text: form.url
                        font: Theme.bodyLarge
                        onTextEdited: form.url = urlField.text
                        onAccepted: intervalField.visible ? intervalField.forceActiveFocus() : urlField.focus = false
                    }
                    Text {
                        objectName: "urlError"
                        textFormat: Text.PlainText
                        visible: form.isSubscription && form.urlError !== ""
                        text: form.urlError
                        font: Theme.bodySmall
                        color: Theme.error
                    }

                    ListItem {
                        objectName: "autoUpdateRow"
                        width: parent.width
                        visible: form.isSubscription
                        title: L10n.text("autoUpdate", L10n.revision)
                        delegateKind: ListItem.Delegate.Switch
                        value: form.autoUpdate
                        trailingComponent: Component {
                            Switch {
                                objectName: "autoUpdateSwitch"
                                checked: form.autoUpdate
                                onToggled: form.autoUpdate = checked
                            }
                        }
                        onToggled: (value) => form.autoUpdate = value
                    }

                    // The field's label stays above it once the field holds text.
                    Text {
                        objectName: "intervalLabel"
                        visible: form.isSubscription && form.autoUpdate
                        text: L10n.text("autoUpdateInterval", L10n.revision)
                        font: Theme.labelMedium
                        color: Theme.onSurfaceVariant
                    }
                    TextField {
                        id: intervalField
                        objectName: "intervalField"
                        width: parent.width
                        visible: form.isSubscription && form.autoUpdate
                        placeholderText: L10n.text("autoUpdateInterval", L10n.revision)
                        inputMethodHints: Qt.ImhDigitsOnly
                        text: form.interval
                        font: Theme.bodyLarge
                        onTextEdited: form.interval = intervalField.text
                        onAccepted: intervalField.focus = false
                    }
                    Text {
                        objectName: "intervalError"
                        textFormat: Text.PlainText
                        visible: intervalField.visible && form.intervalError !== ""
                        text: form.intervalError
                        font: Theme.bodySmall
                        color: Theme.error
                    }

                    // Shown once the stored file's size and time are known: it fades and grows in.
                    Column {
                        id: fileBlock
                        objectName: "fileBlock"
                        width: parent.width
                        spacing: 8
                        visible: fileBlock.opacity > 0
                        opacity: form.hasFileInfo ? 1 : 0
                        scale: 0.9 + 0.1 * fileBlock.opacity
                        Behavior on opacity {
                            NumberAnimation { duration: 300; easing.type: Easing.InOutCubic }
                        }
                        ListItem {
                            objectName: "fileRow"
                            width: parent.width
                            title: L10n.text("profile", L10n.revision)
                            subtitle: form.fileInfoText
                        }
                        Row {
                            spacing: 8
                            leftPadding: 16
                            Button {
                                objectName: "editContentButton"
                                text: L10n.text("edit", L10n.revision)
                                font: Theme.labelLarge
                                icon.name: "edit"
                                enabled: form.hasFileInfo
                                onClicked: form.editContent()
                            }
                            Button {
                                objectName: "uploadButton"
                                text: L10n.text("upload", L10n.revision)
                                font: Theme.labelLarge
                                enabled: form.hasFileInfo
                                onClicked: uploadPicker.open()
                            }
                        }
                    }
                }
            }

            CommonFloatingActionButton {
                objectName: "saveButton"
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 16
                iconText: "save"
                label: L10n.text("save", L10n.revision)
                onClicked: form.save()
            }
        }
    }
}
