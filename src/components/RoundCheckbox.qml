import QtQuick
import QtQuick.Controls.Basic
import Vantorel.Components

// A circular checkbox without a border side.
AbstractButton {
    id: root

    property bool value: false
    signal changed(bool value)

    implicitWidth: 24
    implicitHeight: 24
    onClicked: root.changed(!root.value)
    background: Rectangle {
        radius: width / 2
        color: root.value ? Theme.primary : Theme.alpha(Theme.onSurfaceVariant, 0.2)
    }
    contentItem: Text {
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        visible: root.value
        text: "\ue5ca"
        font.family: Theme.iconFont
        font.pixelSize: 18 * Theme.sizeScale
        color: Theme.onPrimary
    }
}
