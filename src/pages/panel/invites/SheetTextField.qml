import QtQuick
import QtQuick.Controls
import Vantorel.Components

// The one-line field of the commission sheets, with an optional prefix text.
TextField {
    id: root

    property string prefixText
    property string hintText

    implicitHeight: 52
    leftPadding: 16 + (root.prefixText === "" ? 0 : prefixMetrics.advanceWidth(root.prefixText))
    rightPadding: 16
    font.pixelSize: Theme.titleMedium.pixelSize
    font.weight: Font.Medium
    color: Theme.onSurface
    placeholderText: root.hintText
    placeholderTextColor: Theme.onSurfaceVariant
    background: Rectangle {
        radius: 14
        color: root.enabled ? (Theme.dark ? "#1E1E1E" : "#F2F2F7")
            : (Theme.dark ? Qt.rgba(1, 1, 1, 0.04) : Qt.rgba(0, 0, 0, 0.04))
        border.width: 1.5
        border.color: Theme.dark ? Theme.alpha(Theme.primary, 0.5) : Theme.alpha(Theme.outline, 0.4)
        Text {
            textFormat: Text.PlainText
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            visible: root.prefixText !== ""
            text: root.prefixText
            font.pixelSize: Theme.titleMedium.pixelSize
            font.weight: Font.DemiBold
            color: Theme.onSurface
        }
    }

    FontMetrics {
        id: prefixMetrics
        font.pixelSize: Theme.titleMedium.pixelSize
        font.weight: Font.DemiBold
    }
}
