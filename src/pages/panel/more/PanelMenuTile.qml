import QtQuick
import Vantorel.Components
import Vantorel.Pages.Panel

// One row of a panel menu card: badge, title, optional subtitle, chevron;
// the whole row answers taps.
Item {
    id: root

    property string glyph
    property color tint: Theme.primary
    property color badgeBackground: Theme.alpha(root.tint, 0.12)
    property color badgeBorder: Theme.alpha(root.tint, 0.22)
    property string title
    property string subtitle
    signal tapped()

    implicitHeight: Math.max(64, texts.implicitHeight + 24)

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: Theme.onSurface
        opacity: tap.pressed ? 0.10 : tap.containsMouse ? 0.05 : 0
        Behavior on opacity { NumberAnimation { duration: 120 } }
    }

    PanelMenuIcon {
        id: badge
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        glyph: root.glyph
        tint: root.tint
        background: root.badgeBackground
        borderColor: root.badgeBorder
    }

    Column {
        id: texts
        anchors.left: badge.right
        anchors.leftMargin: 16
        anchors.right: chevron.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            objectName: "tileTitle"
            textFormat: Text.PlainText
            width: parent.width
            text: root.title
            elide: Text.ElideRight
            font.pixelSize: Theme.titleMedium.pixelSize
            font.weight: Font.DemiBold
            color: Theme.onSurface
        }
        Text {
            objectName: "tileSubtitle"
            textFormat: Text.PlainText
            width: parent.width
            visible: root.subtitle !== ""
            text: root.subtitle
            elide: Text.ElideRight
            font.pixelSize: Theme.bodyCompact.pixelSize
            color: Theme.onSurfaceVariant
        }
    }

    Text {
        id: chevron
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: "\ue5cc"
        font.family: Theme.iconFont
        font.pixelSize: 22 * Theme.sizeScale
        color: Theme.primary
    }

    MouseArea {
        id: tap
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }
}
