pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Panel

// A new password with the code the service mails.
AuthPage {
    id: root
    objectName: "PanelResetPasswordPage"

    readonly property PanelResetPasswordModel model: reset

    PanelResetPasswordModel {
        id: reset
        onBackRequested: root.backRequested()
    }

    AuthScaffold {
        anchors.fill: parent

        Column {
            id: header
            x: 24
            y: 16
            spacing: 14
            PanelPageHeader {
                width: 44
                plainButtons: true
                onBack: root.backRequested()
            }
            Text {
                text: L10n.text("panelResetPassword", L10n.revision)
                font.pixelSize: Theme.headlineMedium.pixelSize
                font.bold: true
                color: Theme.onSurface
            }
        }

        Flickable {
            id: scroller
            anchors.top: header.bottom
            anchors.topMargin: 16
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            contentWidth: width
            contentHeight: form.height + 32
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            onMovementStarted: root.forceActiveFocus()

            Column {
                id: form
                x: 24
                width: scroller.width - 48
                spacing: 14

                AuthTextField {
                    objectName: "emailField"
                    width: parent.width
                    hintText: L10n.text("panelEmailHint", L10n.revision)
                    inputMethodHints: Qt.ImhEmailCharactersOnly
                    onTextChanged: reset.email = text
                }
                Row {
                    width: parent.width
                    spacing: 12
                    AuthTextField {
                        objectName: "codeField"
                        width: parent.width - sendButton.width - 12
                        hintText: L10n.text("panelEmailCodeHint", L10n.revision)
                        inputMethodHints: Qt.ImhDigitsOnly
                        onTextChanged: reset.emailCode = text
                    }
                    CodeSendButton {
                        id: sendButton
                        objectName: "sendButton"
                        sender: reset.codeSender
                        onClicked: reset.sendCode()
                    }
                }
                Column {
                    width: parent.width
                    AuthTextField {
                        objectName: "passwordField"
                        width: parent.width
                        hintText: L10n.text("panelPasswordHint", L10n.revision)
                        isPassword: true
                        onTextChanged: reset.password = text
                    }
                    PasswordStrengthMeter {
                        width: parent.width
                        level: reset.passwordStrength
                    }
                }
                Column {
                    width: parent.width
                    AuthTextField {
                        objectName: "confirmField"
                        width: parent.width
                        hintText: L10n.text("panelConfirmPasswordHint", L10n.revision)
                        isPassword: true
                        onTextChanged: reset.confirm = text
                    }
                    PasswordStrengthMeter {
                        width: parent.width
                        level: reset.confirmStrength
                    }
                }
                AuthButton {
                    objectName: "resetButton"
                    width: parent.width
                    text: L10n.text("panelResetPassword", L10n.revision)
                    busy: reset.submitting
                    onClicked: reset.submit()
                }
            }
        }
    }
}
