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
        Text { x: 6; anchors.verticalCenter: parent.verticalCenter; text: root.glyph; font.family: Theme.iconFont; font.pixelSize: 22; color: Theme.primary; textFormat: Text.PlainText }
        Text { x: 42; anchors.verticalCenter: parent.verticalCenter; text: root.label; font.pixelSize: 15; color: Theme.onSurface; textFormat: Text.PlainText }
        Text { anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; text: "\ue5cc"; font.family: Theme.iconFont; font.pixelSize: 20; color: Theme.onSurfaceVariant }
    }
}
