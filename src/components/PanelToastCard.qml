pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// The account pages' toast card; closes its own route when tapped, or by
// itself after 2.8 seconds.
Item {
    id: root

    required property OverlayRoute route
    required property string message
    required property int type
    property int autoCloseMilliseconds: 2800

    implicitWidth: 360
    implicitHeight: row.implicitHeight + 28

    Component.onCompleted: root.route.closeAfter(root.autoCloseMilliseconds)

    PanelToastStyle {
        id: style
        type: root.type
        dark: Theme.dark
    }

    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 8
        anchors.bottomMargin: -8
        radius: 16
        color: style.shadow
        opacity: 0.6
    }

    Rectangle {
        objectName: "toastCard"
        anchors.fill: parent
        radius: 16
        color: style.background
        border.width: 1.5
        border.color: style.border
    }

    Row {
        id: row
        x: 16
        y: 14
        width: root.width - 32
        spacing: 12

        Text {
            id: typeIcon
            objectName: "toastIcon"
            textFormat: Text.PlainText
            text: style.iconGlyph
            font.family: Theme.iconFont
            font.pixelSize: 22 * Theme.sizeScale
            color: style.accent
        }

        Text {
            objectName: "toastMessage"
            textFormat: Text.PlainText
            width: row.width - typeIcon.width - closeIcon.width - 2 * row.spacing
            text: root.message
            wrapMode: Text.Wrap
            font.pixelSize: Theme.bodyMedium.pixelSize
            font.weight: Font.Medium
            lineHeight: 1.45
            color: Theme.onSurface
        }

        Text {
            id: closeIcon
            leftPadding: -4
            text: "\ue5cd"
            font.family: Theme.iconFont
            font.pixelSize: 18 * Theme.sizeScale
            color: Qt.alpha(Theme.onSurface, 0.6)
        }
    }

    TapHandler {
        onTapped: root.route.close()
    }
}
