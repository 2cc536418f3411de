import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Vantorel.Components
import Vantorel.Pages.Panel

// "Host discovery failed" with Try Again and Cancel; a tap beside it does nothing.
Rectangle {
    id: root
    objectName: "HostRetryDialog"

    property OverlayRoute route
    property HostRetryModel model
    // The refresh icon's turn: one in 900 ms while busy, back to the start after.
    property real spinAngle

    NumberAnimation on spinAngle {
        from: 0
        to: 360
        duration: 900
        loops: Animation.Infinite
        running: root.model.busy
        onRunningChanged: if (!running) root.spinAngle = 0
    }

    // 36 points from each side of the window.
    implicitWidth: root.Window.window ? root.Window.window.width - 72 : 420
    implicitHeight: content.implicitHeight + 32 + 24
    radius: 24
    color: Theme.surfaceContainerHigh
    // Grows from 92 % as it comes in.
    scale: 0.92
    Component.onCompleted: root.scale = 1
    Behavior on scale {
        NumberAnimation { duration: 250; easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1.0, 1.0] }
    }

    Column {
        id: content
        x: 28
        y: 32
        width: root.width - 56
        spacing: 0

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 56
            height: 56
            radius: 28
            color: Qt.rgba(0xF5 / 255, 0x9E / 255, 0x0B / 255, 0.12)
            Text {
                anchors.centerIn: parent
                text: "\ue648"
                font.family: Theme.iconFont
                font.pixelSize: 28 * Theme.sizeScale
                color: "#F59E0B"
            }
        }
        Item { width: 1; height: 18 }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: L10n.text("panelHostDiscoveryFailed", L10n.revision)
            font.pixelSize: Theme.titleProminent.pixelSize
            font.bold: true
            color: Theme.onSurface
        }
        Item { width: 1; height: 28 }
        Row {
            width: parent.width
            spacing: 10
            Button {
                id: retryButton
                objectName: "retryButton"
                width: (parent.width - 10) / 2
                height: 48
                enabled: !root.model.busy
                onClicked: root.model.retry()
                background: Rectangle {
                    radius: 14
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: Theme.primary }
                        GradientStop { position: 1; color: Qt.lighter(Theme.primary, root.model.busy ? 1.0 : 1.25) }
                    }
                    opacity: root.model.busy ? 0.7 : 1
                }
                contentItem: Row {
                    spacing: 6
                    leftPadding: (retryButton.width - width) / 2 - retryButton.leftPadding
                    Text {
                        objectName: "retryIcon"
                        anchors.verticalCenter: parent.verticalCenter
                        text: "\ue5d5"
                        font.family: Theme.iconFont
                        font.pixelSize: 16 * Theme.sizeScale
                        color: Theme.onPrimary
                        rotation: root.spinAngle
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: L10n.text("panelHostDiscoveryRetry", L10n.revision)
                        font.pixelSize: Theme.labelLarge.pixelSize
                        font.weight: Font.DemiBold
                        color: Theme.onPrimary
                    }
                }
            }
            Button {
                objectName: "cancelButton"
                width: (parent.width - 10) / 2
                height: 48
                onClicked: root.model.cancel()
                background: Rectangle {
                    radius: 14
                    color: "transparent"
                    border.width: 1.5
                    border.color: Theme.outline
                }
                contentItem: Text {
                    text: L10n.text("panelHostDiscoveryCancel", L10n.revision)
                    font.pixelSize: Theme.labelLarge.pixelSize
                    font.weight: Font.Medium
                    color: Theme.onSurface
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }
}
