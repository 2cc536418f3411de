import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Vantorel.Components
import Vantorel.Pages.Panel

// "Are you sure you want to sign out?" with Cancel and Sign Out.
Rectangle {
    id: root
    objectName: "SignOutConfirmDialog"

    property OverlayRoute route
    property PanelDialogModel model

    implicitWidth: root.Window.window ? Math.min(root.Window.window.width - 72, 400) : 360
    implicitHeight: column.implicitHeight + 48
    radius: 24
    color: Theme.surfaceContainerHigh
    scale: 0.95
    Component.onCompleted: root.scale = 1
    Behavior on scale { NumberAnimation { duration: 250; easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1.0, 1.0] } }

    Column {
        id: column
        x: 24
        y: 24
        width: root.width - 48
        spacing: 12
        Text { width: parent.width; horizontalAlignment: Text.AlignHCenter; text: L10n.text("panelLogoutConfirm", L10n.revision); font.pixelSize: Theme.titleProminent.pixelSize; font.bold: true; color: Theme.onSurface }
        Text { width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap; text: L10n.text("panelLogoutConfirmDesc", L10n.revision); font.pixelSize: Theme.bodyMedium.pixelSize; color: Theme.onSurfaceVariant }
        Item { width: 1; height: 8 }
        Row {
            width: parent.width
            spacing: 10
            Button {
                objectName: "cancelButton"
                width: (parent.width - 10) / 2
                height: 46
                onClicked: root.model.answer(false)
                background: Rectangle { radius: 14; color: "transparent"; border.width: 1.5; border.color: Theme.outline }
                contentItem: Text { text: L10n.text("cancel", L10n.revision); font.pixelSize: Theme.bodyProminent.pixelSize; color: Theme.onSurface; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
            }
            Button {
                objectName: "confirmSignOutButton"
                width: (parent.width - 10) / 2
                height: 46
                onClicked: root.model.answer(true)
                background: Rectangle {
                    radius: 14
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: "#EF4444" }
                        GradientStop { position: 1; color: Qt.rgba(0xEF / 255, 0x44 / 255, 0x44 / 255, 0.75) }
                    }
                }
                contentItem: Text { text: L10n.text("panelLogout", L10n.revision); font.pixelSize: Theme.bodyProminent.pixelSize; font.weight: Font.DemiBold; color: "white"; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
            }
        }
    }
}
