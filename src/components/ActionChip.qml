pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vantorel.Components

// A compact chip with a label that acts when pressed (a level, a proxy
// chain). The label is plain text: names come from configurations and cores.
AbstractButton {
    id: root

    property string label: ""

    objectName: "actionChip"
    leftPadding: 8
    rightPadding: 8
    topPadding: 4
    bottomPadding: 4
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    hoverEnabled: true

    background: Rectangle {
        radius: 8
        color: root.down ? Theme.alpha(Theme.onSurfaceVariant, 0.12)
                         : root.hovered ? Theme.alpha(Theme.onSurfaceVariant, 0.08) : "transparent"
        border.color: Theme.outlineVariant
    }
    contentItem: Text {
        text: root.label
        textFormat: Text.PlainText
        font: Theme.labelLarge
        color: Theme.onSurfaceVariant
        verticalAlignment: Text.AlignVCenter
    }
}
