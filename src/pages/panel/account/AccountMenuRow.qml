import QtQuick
import QtQuick.Controls
import Vantorel.Components

// One row of the account menu: icon, label, chevron.
ItemDelegate {
    id: root

    property string glyph
    property string label

    height: 56
    background: Item { }
    contentItem: Item {
        Text { x: 6; anchors.verticalCenter: parent.verticalCenter; text: root.glyph; font.family: Theme.iconFont; font.pixelSize: 22 * Theme.sizeScale; color: Theme.primary; textFormat: Text.PlainText }
        Text { x: 42; anchors.verticalCenter: parent.verticalCenter; text: root.label; font.pixelSize: Theme.bodyProminent.pixelSize; color: Theme.onSurface; textFormat: Text.PlainText }
        Text { anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; text: "\ue5cc"; font.family: Theme.iconFont; font.pixelSize: 20 * Theme.sizeScale; color: Theme.onSurfaceVariant }
    }
}
