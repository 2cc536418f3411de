pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components
import Vantorel.Pages.Panel

// The new-version card: the service's message (or the default text), Later
// and Update Now; it enters with a 260 ms scale-fade.
Item {
    id: root
    objectName: "UpdateDialog"

    property string message
    property string link
    property OverlayRoute route
    readonly property UpdateDialogModel model: dialog

    implicitWidth: root.Window.width > 0 ? root.Window.width : 720
    implicitHeight: card.height

    UpdateDialogModel {
        id: dialog
        message: root.message
        link: root.link
        route: root.route
    }

    property real shown: 0
    NumberAnimation {
        target: root
        property: "shown"
        from: 0
        to: 1
        duration: 260
        running: true
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1]
    }

    Rectangle {
        id: card
        objectName: "updateCard"
        x: 32
        width: root.width - 64
        height: column.height + 48
        radius: 28
        color: Theme.surfaceContainerHigh
        opacity: root.shown
        scale: 0.93 + 0.07 * root.shown

        Column {
            id: column
            x: 24
            y: 24
            width: parent.width - 48
            spacing: 14

            Rectangle {
                width: 52
                height: 52
                radius: 16
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Theme.primary }
                    GradientStop { position: 1; color: Theme.alpha(Theme.primary, 0.7) }
                }
                Text {
                    anchors.centerIn: parent
                    text: "\ue62a"
                    font.family: Theme.iconFont
                    font.pixelSize: 28 * Theme.sizeScale
                    color: "white"
                }
            }
            Text {
                text: L10n.text("panelUpdateAvailable", L10n.revision)
                font.pixelSize: Theme.titleDialog.pixelSize
                font.bold: true
                color: Theme.onSurface
            }
            Text {
                objectName: "updateMessage"
                width: parent.width
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                text: dialog.shownMessage
                font.pixelSize: Theme.bodyProminent.pixelSize
                color: Theme.onSurfaceVariant
            }
            Row {
                width: parent.width
                spacing: 12

                Button {
                    id: laterButton
                    objectName: "laterButton"
                    width: (parent.width - 12) / 2
                    height: 48
                    text: L10n.text("panelUpdateLater", L10n.revision)
                    onClicked: dialog.later()
                    background: Rectangle {
                        radius: 14
                        color: Theme.alpha(Theme.onSurface, 0.08)
                    }
                    contentItem: Text {
                        textFormat: Text.PlainText
                        text: laterButton.text
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.pixelSize: Theme.bodyProminent.pixelSize
                        font.weight: Font.DemiBold
                        color: Theme.onSurface
                    }
                }
                Button {
                    id: updateNowButton
                    objectName: "updateNowButton"
                    width: (parent.width - 12) / 2
                    height: 48
                    text: L10n.text("panelUpdateNow", L10n.revision)
                    onClicked: dialog.updateNow()
                    background: Rectangle {
                        radius: 14
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0; color: Theme.primary }
                            GradientStop { position: 1; color: Theme.alpha(Theme.primary, 0.8) }
                        }
                    }
                    contentItem: Text {
                        textFormat: Text.PlainText
                        text: updateNowButton.text
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.pixelSize: Theme.bodyProminent.pixelSize
                        font.weight: Font.DemiBold
                        color: Theme.onPrimary
                    }
                }
            }
        }
    }
}
