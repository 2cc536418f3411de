import QtQuick
import Vantorel.Components

// Used and total traffic of a subscription with its expiry; nothing when total is 0.
Column {
    id: root

    property real upload: 0
    property real download: 0
    property real total: 0
    property real expire: 0

    visible: root.total > 0
    spacing: 8
    bottomPadding: 4

    UsageBar {
        width: root.width
        height: 6
        value: root.total > 0 ? (root.upload + root.download) / root.total : 0
        trackColor: Theme.alpha(Theme.primary, 38 / 255)
        barColor: Theme.primary
    }
    Text {
        objectName: "usageText"
        textFormat: Text.PlainText
        width: root.width
        text: TextTools.usageText(root.upload, root.download, root.total, root.expire)
        font: Theme.labelMedium
        color: Theme.colorAt80Percent(Theme.onSurface)
        elide: Text.ElideRight
    }
}
