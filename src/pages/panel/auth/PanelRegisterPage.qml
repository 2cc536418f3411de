pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components
import Vantorel.Pages.Panel

// A new account; the form follows the service's configuration.
AuthPage {
    id: root
    objectName: "PanelRegisterPage"

    readonly property PanelRegisterModel model: registration

    PanelRegisterModel {
        id: registration
        onBackRequested: root.backRequested()
    }

    AuthScaffold {
        anchors.fill: parent

        Flickable {
            id: scroller
            anchors.fill: parent
            contentWidth: width
            contentHeight: Math.max(height, 560, form.height + 48)
            boundsBehavior: Flickable.StopAtBounds
            onMovementStarted: root.forceActiveFocus()

            Column {
                id: form
                x: 24
                y: 16
                width: scroller.width - 48
                spacing: 14

                PanelPageHeader {
                    width: parent.width
                    plainButtons: true
                    onBack: root.backRequested()
                }
                Text {
                    text: L10n.text("panelRegisterAccount", L10n.revision)
                    font.pixelSize: Theme.headlineMedium.pixelSize
                    font.bold: true
                    color: Theme.onSurface
                }
                Text {
                    text: L10n.text("panelFillInfoToCreate", L10n.revision)
                    font.pixelSize: Theme.bodyProminent.pixelSize
                    color: Theme.onSurfaceVariant
                }
                AuthTextField {
                    id: emailField
                    objectName: "emailField"
                    width: parent.width
                    hintText: L10n.text("panelEmailHint", L10n.revision)
                    inputMethodHints: Qt.ImhEmailCharactersOnly
                    onTextChanged: registration.email = text
                }
                Row {
                    objectName: "codeRow"
                    visible: registration.codeInUse
                    width: parent.width
                    spacing: 12
                    AuthTextField {
                        objectName: "codeField"
                        width: parent.width - sendButton.width - 12
                        hintText: L10n.text("panelEmailCodeHint", L10n.revision)
                        inputMethodHints: Qt.ImhDigitsOnly
                        onTextChanged: registration.emailCode = text
                    }
                    CodeSendButton {
                        id: sendButton
                        objectName: "sendButton"
                        sender: registration.codeSender
                        onClicked: registration.sendCode()
                    }
                }
                Column {
                    width: parent.width
                    AuthTextField {
                        objectName: "passwordField"
                        width: parent.width
                        hintText: "密码（至少 8 位）"
                        isPassword: true
                        onTextChanged: registration.password = text
                    }
                    PasswordStrengthMeter {
                        objectName: "meter"
                        width: parent.width
                        level: registration.strength
                    }
                }
                Column {
                    width: parent.width
                    spacing: 6
                    AuthTextField {
                        objectName: "confirmField"
                        width: parent.width
                        hintText: L10n.text("panelConfirmPasswordHint", L10n.revision)
                        isPassword: true
                        onTextChanged: registration.confirm = text
                    }
                    Text {
                        objectName: "mismatch"
                        visible: registration.mismatch
                        text: L10n.text("panelPasswordMismatch", L10n.revision)
                        color: Theme.error
                        font.pixelSize: Theme.bodyCompact.pixelSize
                    }
                }
                AuthTextField {
                    objectName: "inviteField"
                    width: parent.width
                    hintText: registration.inviteRequired ? L10n.text("panelInviteCode", L10n.revision)
                                                          : L10n.text("panelInviteCodeOptional", L10n.revision)
                    onTextChanged: registration.invite = text
                    onSubmitted: root.forceActiveFocus()
                }
                AuthButton {
                    objectName: "registerButton"
                    width: parent.width
                    text: L10n.text("panelRegisterAccount", L10n.revision)
                    busy: registration.submitting
                    onClicked: registration.submit()
                }
                Button {
                    objectName: "loginNowButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    flat: true
                    onClicked: root.backRequested()
                    contentItem: Row {
                        Text {
                            text: "已有账号？"
                            font.pixelSize: Theme.bodyMedium.pixelSize
                            color: Theme.onSurfaceVariant
                        }
                        Text {
                            text: L10n.text("panelLoginNow", L10n.revision)
                            font.pixelSize: Theme.bodyMedium.pixelSize
                            font.underline: true
                            color: Theme.primary
                        }
                    }
                }
            }
        }
    }
}
