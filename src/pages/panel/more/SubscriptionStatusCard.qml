pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Vantorel.Components
import Vantorel.Pages.Panel

// The plan's state with the way to the store, a refresh and a close.
Rectangle {
    id: root
    objectName: "SubscriptionStatusCard"

    property OverlayRoute route
    property SubscriptionStatusCardModel model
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

    implicitWidth: root.Window.window ? root.Window.window.width - 72 : 420
    implicitHeight: content.implicitHeight + 56
    radius: 24
    color: Theme.surfaceContainerHigh
    scale: 0.92
    Component.onCompleted: root.scale = 1
    Behavior on scale {
        NumberAnimation { duration: 250; easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1.0, 1.0] }
    }

    Column {
        id: content
        x: 24
        y: 28
        width: root.width - 48

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 56
            height: 56
            radius: 28
            color: Qt.rgba(root.model.color.r, root.model.color.g, root.model.color.b, 0.12)
            Text {
                objectName: "statusIcon"
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: root.model.icon
                font.family: Theme.iconFont
                font.pixelSize: 28 * Theme.sizeScale
                color: root.model.color
            }
        }
        Item { width: 1; height: 18 }
        Text {
            objectName: "statusTitle"
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: L10n.text(root.model.titleKey, L10n.revision)
            font.pixelSize: Theme.titleProminent.pixelSize
            font.bold: true
            color: Theme.onSurface
        }
        Item { width: 1; height: 10; visible: message.visible }
        Text {
            id: message
            objectName: "statusMessage"
            textFormat: Text.PlainText
            visible: root.model.messageKey.length > 0
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            lineHeight: 1.55
            text: root.model.messageKey.length > 0 ? L10n.text(root.model.messageKey, L10n.revision) : ""
            font.pixelSize: Theme.bodyMedium.pixelSize
            color: Theme.onSurfaceVariant
        }
        Item { width: 1; height: 28 }
        Button {
            id: storeButton
            objectName: "storeButton"
            width: parent.width
            height: 48
            onClicked: root.model.visitStore()
            background: Rectangle { radius: 14; color: Theme.primary }
            contentItem: Row {
                spacing: 6
                leftPadding: (storeButton.width - width) / 2 - storeButton.leftPadding
                Text { anchors.verticalCenter: parent.verticalCenter; text: "\ue8d1"; font.family: Theme.iconFont; font.pixelSize: 18 * Theme.sizeScale; color: "white" }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: L10n.text("subGoToStore", L10n.revision)
                    font.pixelSize: Theme.bodyProminent.pixelSize
                    font.weight: Font.DemiBold
                    color: "white"
                }
            }
        }
        Item { width: 1; height: 10 }
        Row {
            width: parent.width
            spacing: 10
            Button {
                id: refreshButton
                objectName: "refreshButton"
                width: (parent.width - 10) / 2
                height: 44
                onClicked: root.model.refresh()
                background: Rectangle { radius: 14; color: "transparent"; border.width: 1.5; border.color: Theme.outline }
                contentItem: Row {
                    spacing: 6
                    opacity: root.model.busy ? 0.5 : 1
                    leftPadding: (refreshButton.width - width) / 2 - refreshButton.leftPadding
                    Text {
                        objectName: "refreshIcon"
                        anchors.verticalCenter: parent.verticalCenter
                        text: "\ue5d5"
                        font.family: Theme.iconFont
                        font.pixelSize: 16 * Theme.sizeScale
                        color: Theme.onSurface
                        rotation: root.spinAngle
                    }
                    Text {
                        objectName: "refreshLabel"
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.model.busy ? L10n.text("subSyncing", L10n.revision) : L10n.text("subRefreshData", L10n.revision)
                        font.pixelSize: Theme.bodyMedium.pixelSize
                        color: Theme.onSurface
                    }
                }
            }
            Button {
                id: closeButton
                objectName: "closeButton"
                width: (parent.width - 10) / 2
                height: 44
                onClicked: root.model.close()
                background: Rectangle { radius: 14; color: "transparent"; border.width: 1.5; border.color: Theme.outline }
                contentItem: Row {
                    spacing: 6
                    leftPadding: (closeButton.width - width) / 2 - closeButton.leftPadding
                    Text { anchors.verticalCenter: parent.verticalCenter; text: "\ue5cd"; font.family: Theme.iconFont; font.pixelSize: 16 * Theme.sizeScale; color: Theme.onSurface }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: L10n.text("subClose", L10n.revision)
                        font.pixelSize: Theme.bodyMedium.pixelSize
                        color: Theme.onSurface
                    }
                }
            }
        }
    }
}
