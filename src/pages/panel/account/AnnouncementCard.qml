import QtQuick
import Vantorel.Components

// One announcement: title, content as rich text, date; it fades and slides
// in once, later cards a little later.
Rectangle {
    id: root
    objectName: "announcementCard"

    required property int index
    required property string title
    required property string content
    required property string date
    required property string key

    implicitHeight: column.implicitHeight + 48
    radius: 24
    color: Theme.surfaceContainer
    border.width: 1.5
    border.color: Theme.outlineVariant

    // 500 ms plus 100 ms per position before it, at most 1000 ms.
    readonly property int enterDuration: 500 + Math.min(500, Math.max(0, root.index * 100))
    property real entered
    opacity: root.entered
    transform: Translate { y: 30 * (1 - root.entered) }
    NumberAnimation on entered {
        from: 0
        to: 1
        duration: root.enterDuration
        easing.type: Easing.Bezier
        easing.bezierCurve: [0.165, 0.84, 0.44, 1.0, 1, 1]
    }

    Column {
        id: column
        x: 24
        y: 24
        width: root.width - 48
        spacing: 10
        Text {
            objectName: "announcementTitle"
            textFormat: Text.PlainText
            width: parent.width
            wrapMode: Text.Wrap
            lineHeight: 1.4
            text: root.title
            font.pixelSize: Theme.titleCompact.pixelSize
            font.bold: true
            color: Theme.onSurface
        }
        RichContentText {
            objectName: "announcementContent"
            width: parent.width
            content: root.content
        }
        Text {
            objectName: "announcementDate"
            textFormat: Text.PlainText
            text: root.date
            font.pixelSize: Theme.bodySmall.pixelSize
            color: Qt.rgba(Theme.onSurfaceVariant.r, Theme.onSurfaceVariant.g, Theme.onSurfaceVariant.b, 0.6)
        }
    }
}
