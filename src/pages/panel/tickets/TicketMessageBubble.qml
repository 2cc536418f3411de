import QtQuick
import Vantorel.Components

// One message of the conversation: the user's on the right under "Me", the
// staff's on the left under "Support", each beside its avatar.
Item {
    id: root

    required property string text
    required property bool mine
    required property string timeText

    implicitHeight: label.height + 4 + Math.max(bubble.height, 32) + 14

    Text {
        id: label
        objectName: "sender"
        textFormat: Text.PlainText
        x: root.mine ? root.width - width - 40 : 40
        text: root.mine ? L10n.text("panelMe", L10n.revision) : L10n.text("panelStaff", L10n.revision)
        font.pixelSize: Theme.labelMedium.pixelSize
        font.weight: Font.Medium
        color: Theme.onSurfaceVariant
    }

    Rectangle {
        id: avatar
        objectName: "avatar"
        y: label.height + 4
        x: root.mine ? root.width - width : 0
        width: 32
        height: 32
        radius: 16
        color: Theme.alpha(Theme.primary, 0.12)
        Text {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: root.mine ? "\ue7fd" : "\uf0e2"
            font.family: Theme.iconFont
            font.pixelSize: 16 * Theme.sizeScale
            color: Theme.primary
        }
    }

    Rectangle {
        id: shadow
        visible: root.mine
        x: bubble.x
        y: bubble.y + 3
        width: bubble.width
        height: bubble.height
        radius: 16
        color: Theme.alpha(Theme.primary, 0.25)
    }

    Rectangle {
        id: bubble
        objectName: "bubble"
        readonly property real maxWidth: root.width - 40
        y: label.height + 4
        x: root.mine ? root.width - 40 - width : 40
        width: Math.min(bubble.maxWidth, Math.max(body.implicitWidth, time.implicitWidth) + 28)
        height: body.height + 4 + time.height + 20
        radius: 16
        // Opaque, so the small corner's patches do not show through.
        color: root.mine ? Theme.primary : Qt.tint(Theme.surface, Theme.dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.05))

        // The small corner: bottom right for the user, bottom left for the staff.
        Rectangle {
            width: 16
            height: 16
            radius: 4
            x: root.mine ? parent.width - width : 0
            y: parent.height - height
            color: parent.color
        }
        Rectangle {
            width: 12
            height: 12
            x: root.mine ? parent.width - 16 : 4
            y: parent.height - 16
            color: parent.color
        }

        Text {
            id: body
            objectName: "messageText"
            textFormat: Text.PlainText
            x: 14
            y: 10
            width: bubble.width - 28
            text: root.text
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignRight
            lineHeight: 1.5
            font.pixelSize: Theme.bodyMedium.pixelSize
            color: root.mine ? "white" : Theme.onSurface
        }
        Text {
            id: time
            objectName: "time"
            textFormat: Text.PlainText
            anchors.right: parent.right
            anchors.rightMargin: 14
            y: body.y + body.height + 4
            text: root.timeText
            font.pixelSize: Theme.labelTiny.pixelSize
            color: root.mine ? Qt.rgba(1, 1, 1, 0.7) : Theme.onSurfaceVariant
        }
    }
}
