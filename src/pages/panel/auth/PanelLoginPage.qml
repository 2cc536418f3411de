pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components
import Vantorel.Pages.Panel

// Sign in with e-mail and password; leads to registering, resetting the
// password, contact support and the interface language.
AuthPage {
    id: root
    objectName: "PanelLoginPage"

    readonly property PanelLoginModel model: login

    PanelLoginModel {
        id: login
    }

    AuthScaffold {
        anchors.fill: parent

        Flickable {
            id: scroller
            anchors.fill: parent
            contentWidth: width
            contentHeight: Math.max(height, 560)
            boundsBehavior: Flickable.StopAtBounds
            onMovementStarted: root.forceActiveFocus()

            Column {
                id: form
                width: Math.min(scroller.width - 48, 400)
                anchors.horizontalCenter: parent.horizontalCenter
                y: Math.max(24, (scroller.contentHeight - height) / 2)
                spacing: 16

                Rectangle {
                    objectName: "appIcon"
                    width: 110
                    height: 110
                    radius: 28
                    anchors.horizontalCenter: parent.horizontalCenter
                    color: Theme.dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(1, 1, 1, 0.7)
                    Text {
                        anchors.centerIn: parent
                        text: "\ue62f"
                        font.family: Theme.iconFont
                        font.pixelSize: 68 * Theme.sizeScale
                        color: Theme.primary
                    }
                }
                Text {
                    objectName: "description"
                    textFormat: Text.PlainText
                    width: parent.width
                    visible: login.descriptionText !== ""
                    text: login.descriptionText
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    font.pixelSize: Theme.bodyProminent.pixelSize
                    color: Theme.onSurfaceVariant
                }
                AuthTextField {
                    id: emailField
                    objectName: "emailField"
                    width: parent.width
                    hintText: L10n.text("panelEmailHint", L10n.revision)
                    inputMethodHints: Qt.ImhEmailCharactersOnly
                    onTextChanged: login.email = text
                    onSubmitted: passwordField.field.forceActiveFocus()
                }
                AuthTextField {
                    id: passwordField
                    objectName: "passwordField"
                    width: parent.width
                    hintText: L10n.text("panelPasswordHint", L10n.revision)
                    isPassword: true
                    onTextChanged: login.password = text
                    onSubmitted: if (!login.loading) { root.forceActiveFocus(); login.submit() }
                }
                Item {
                    width: parent.width
                    height: forgot.implicitHeight
                    Button {
                        id: forgot
                        objectName: "forgotButton"
                        anchors.right: parent.right
                        flat: true
                        text: "忘记密码?"
                        font.underline: true
                        onClicked: root.openRequested("/auth/forgot")
                    }
                }
                AuthButton {
                    objectName: "loginButton"
                    width: parent.width
                    text: L10n.text("panelLoginBtn", L10n.revision)
                    busy: login.loading
                    onClicked: login.submit()
                }
                AuthButton {
                    objectName: "registerButton"
                    width: parent.width
                    outlined: true
                    text: L10n.text("panelRegisterAccount", L10n.revision)
                    onClicked: root.openRequested("/auth/register")
                }
            }
        }

        Row {
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.topMargin: 4
            anchors.rightMargin: 8
            spacing: 10
            AuthIconButton {
                objectName: "supportButton"
                glyph: "\ue311"
                onClicked: login.contactSupport()
            }
            AuthIconButton {
                id: languageButton
                objectName: "languageButton"
                glyph: "\ue894"
                onClicked: languageMenu.open()

                Popup {
                    id: languageMenu
                    objectName: "languageMenu"
                    y: 50
                    x: languageButton.width - width
                    width: 220
                    padding: 6
                    background: Rectangle {
                        radius: 14
                        color: Theme.surfaceContainerHigh
                    }
                    Column {
                        Repeater {
                            model: login.languageItems
                            ItemDelegate {
                                id: entry
                                required property var modelData
                                readonly property bool current: modelData.value === login.currentLanguage
                                objectName: "language:" + modelData.value
                                width: 208
                                height: 48
                                onClicked: {
                                    login.selectLanguage(modelData.value)
                                    languageMenu.close()
                                }
                                contentItem: Row {
                                    spacing: 12
                                    Image {
                                        objectName: "languageFlag"
                                        anchors.verticalCenter: parent.verticalCenter
                                        visible: entry.modelData.flagImage !== ""
                                        height: 18
                                        width: Math.round(height * 4 / 3)
                                        fillMode: Image.PreserveAspectFit
                                        smooth: true
                                        source: entry.modelData.flagImage
                                    }
                                    EmojiText {
                                        anchors.verticalCenter: parent.verticalCenter
                                        visible: entry.modelData.flagImage === ""
                                        plainText: entry.modelData.flag
                                        font.pixelSize: Theme.titleProminent.pixelSize
                                    }
                                    Text {
                                        textFormat: Text.PlainText
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: 130
                                        text: entry.modelData.label
                                        font.pixelSize: Theme.bodyProminent.pixelSize
                                        color: Theme.onSurface
                                    }
                                    Text {
                                        objectName: "check"
                                        anchors.verticalCenter: parent.verticalCenter
                                        visible: entry.current
                                        text: "\ue5ca"
                                        font.family: Theme.iconFont
                                        font.pixelSize: 20 * Theme.sizeScale
                                        color: Theme.primary
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
