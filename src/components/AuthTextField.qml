pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components

// The translucent text field of the sign-in and registration pages; a
// password field can reveal its text with the eye button.
Rectangle {
    id: root

    property string hintText
    property bool isPassword: false
    property int inputMethodHints: Qt.ImhNone
    property alias text: field.text
    readonly property TextField field: field
    readonly property bool obscured: fieldState.obscured

    signal submitted(string text)

    implicitWidth: 320
    implicitHeight: field.implicitHeight
    radius: 16
    border.width: 2
    color: Theme.dark ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(1, 1, 1, 0.55)
    border.color: Theme.dark ? Qt.rgba(1, 1, 1, 0.30) : "#ffffff"

    AuthFieldState {
        id: fieldState
        isPassword: root.isPassword
    }

    TextField {
        id: field
        objectName: "authField"
        anchors.left: parent.left
        anchors.right: eye.visible ? eye.left : parent.right
        anchors.verticalCenter: parent.verticalCenter
        padding: 18
        background: null
        placeholderText: root.hintText
        placeholderTextColor: Theme.dark ? Qt.rgba(1, 1, 1, 138 / 255) : "#555555"
        color: Theme.dark ? "#ffffff" : "#1a1a1a"
        font.pixelSize: Theme.bodyLarge.pixelSize
        font.weight: Font.Medium
        echoMode: fieldState.obscured ? TextInput.Password : TextInput.Normal
        passwordCharacter: "•"
        inputMethodHints: root.isPassword ? (root.inputMethodHints | Qt.ImhNoPredictiveText | Qt.ImhSensitiveData) : root.inputMethodHints
        onAccepted: root.submitted(field.text)
    }

    ToolButton {
        id: eye
        objectName: "eyeButton"
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        visible: root.isPassword
        font.family: Theme.iconFont
        font.pixelSize: 22 * Theme.sizeScale
        text: fieldState.eyeGlyph
        palette.buttonText: Theme.primary
        onClicked: fieldState.toggle()
    }
}
