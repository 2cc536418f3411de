pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Vantorel.Components
import Vantorel.Pages.Panel

// The service's alert: its image, title and content, "Got it" and "Don't show again today".
Rectangle {
    id: root
    objectName: "PanelAlertPopup"

    property OverlayRoute route
    property PanelAlertModel model

    implicitWidth: root.Window.window ? root.Window.window.width - 72 : 420
    implicitHeight: column.implicitHeight
    radius: 24
    clip: true
    color: Theme.surfaceContainerHigh
    scale: 0.95
    Component.onCompleted: root.scale = 1
    Behavior on scale {
        NumberAnimation { duration: 250; easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1.0, 1.0] }
    }

    Column {
        id: column
        width: parent.width

        Image {
            objectName: "alertImage"
            width: parent.width
            visible: root.model.imageSource.length > 0 && status === Image.Ready
            height: visible ? width * (sourceSize.height > 0 ? sourceSize.height / Math.max(1, sourceSize.width) : 0.5) : 0
            fillMode: Image.PreserveAspectCrop
            source: root.model.imageSource
            asynchronous: true
        }
        Item { width: 1; height: 20 }
        Text {
            objectName: "alertTitle"
            textFormat: Text.PlainText
            visible: root.model.title.length > 0
            x: 24
            width: parent.width - 48
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.model.title
            font.pixelSize: Theme.titleProminent.pixelSize
            font.bold: true
            color: Theme.onSurface
        }
        Rectangle {
            objectName: "titleDivider"
            visible: root.model.title.length > 0
            x: 24
            width: parent.width - 48
            height: visible ? 1 : 0
            color: Theme.outlineVariant
        }
        Flickable {
            visible: root.model.content.length > 0
            x: 24
            width: parent.width - 48
            height: visible ? Math.min(contentText.implicitHeight + 16, (root.Window.window ? root.Window.window.height : 600) / 2) : 0
            contentHeight: contentText.implicitHeight + 16
            clip: true
            RichContentText {
                id: contentText
                objectName: "alertContent"
                y: 8
                width: parent.width
                content: root.model.content
            }
        }
        Rectangle { x: 24; width: parent.width - 48; height: 1; color: Theme.outlineVariant }
        Item { width: 1; height: 14 }
        Button {
            objectName: "gotItButton"
            x: 20
            width: parent.width - 40
            height: 46
            onClicked: root.model.close()
            background: Rectangle { radius: 14; color: Theme.primary }
            contentItem: Text {
                text: L10n.text("panelIKnow", L10n.revision)
                font.pixelSize: Theme.bodyProminent.pixelSize
                font.weight: Font.DemiBold
                color: "white"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
        Button {
            objectName: "dontShowTodayButton"
            anchors.horizontalCenter: parent.horizontalCenter
            flat: true
            onClicked: root.model.dismissForToday()
            contentItem: Text {
                text: L10n.text("panelDontShowToday", L10n.revision)
                font.pixelSize: Theme.bodyCompact.pixelSize
                color: Theme.onSurfaceVariant
            }
            background: Item { }
        }
        Item { width: 1; height: 10 }
    }
}
