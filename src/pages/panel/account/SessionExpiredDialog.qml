import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Vantorel.Components
import Vantorel.Pages.Panel

// The login is no longer valid: one button back to the sign-in.
Rectangle {
    id: root
    objectName: "SessionExpiredDialog"

    property OverlayRoute route
    property PanelDialogModel model

    implicitWidth: root.Window.window ? Math.min(root.Window.window.width - 72, 400) : 360
    implicitHeight: column.implicitHeight + 56
    radius: 24
    color: Theme.surfaceContainerHigh
    scale: 0.92
    Component.onCompleted: root.scale = 1
    Behavior on scale { NumberAnimation { duration: 250; easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1.0, 1.0] } }

    Column {
        id: column
        x: 24
        y: 28
        width: root.width - 48
        spacing: 14
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 56; height: 56; radius: 28
            color: Qt.rgba(0xEF / 255, 0x44 / 255, 0x44 / 255, 0.12)
            Text { anchors.centerIn: parent; text: "\ue897"; font.family: Theme.iconFont; font.pixelSize: 28 * Theme.sizeScale; color: "#EF4444" }
        }
        Text { objectName: "expiredTitle"; width: parent.width; horizontalAlignment: Text.AlignHCenter; text: root.model.title; font.pixelSize: Theme.titleProminent.pixelSize; font.bold: true; color: Theme.onSurface; textFormat: Text.PlainText }
        Text { width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap; text: root.model.text; font.pixelSize: Theme.bodyMedium.pixelSize; color: Theme.onSurfaceVariant; textFormat: Text.PlainText }
        Button {
            objectName: "reloginButton"
            width: parent.width
            height: 46
            onClicked: root.model.answer(true)
            background: Rectangle { radius: 14; color: Theme.primary }
            contentItem: Text { text: root.model.button; font.pixelSize: Theme.bodyProminent.pixelSize; font.weight: Font.DemiBold; color: "white"; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter; textFormat: Text.PlainText }
        }
    }
}
