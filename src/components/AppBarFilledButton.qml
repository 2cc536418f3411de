import QtQuick
import QtQuick.Controls.Basic
import Vantorel.Components

// A compact filled button for app bars: 8 left and right, nothing above and below.
Button {
    id: root

    leftPadding: 8
    rightPadding: 8
    topPadding: 0
    bottomPadding: 0
    implicitHeight: 32
    font: Theme.labelLarge
    background: Rectangle {
        radius: height / 2
        color: root.enabled ? Theme.primary : Theme.alpha(Theme.onSurface, 0.12)
    }
    contentItem: Text {
        textFormat: Text.PlainText
        text: root.text
        font: root.font
        color: Theme.onPrimary
        verticalAlignment: Text.AlignVCenter
    }
}
