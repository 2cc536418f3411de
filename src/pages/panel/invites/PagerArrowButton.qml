import QtQuick
import QtQuick.Controls
import Vantorel.Components

// A 32-point pager arrow; muted and inert while disabled.
AbstractButton {
    id: root

    property string glyph

    implicitWidth: 32
    implicitHeight: 32
    focusPolicy: Qt.NoFocus
    background: Rectangle {
        radius: 10
        color: root.enabled ? Theme.alpha(Theme.primary, 0.12) : Theme.alpha(Theme.onSurfaceVariant, 0.06)
    }
    contentItem: Text {
        textFormat: Text.PlainText
        text: root.glyph
        font.family: Theme.iconFont
        font.pixelSize: 20 * Theme.sizeScale
        color: root.enabled ? Theme.primary : Theme.alpha(Theme.onSurfaceVariant, 0.35)
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
