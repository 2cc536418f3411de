import QtQuick
import QtQuick.Controls.Basic
import Vantorel.Components

// The app's one-line text field: outlined with a 4-point radius, in the
// theme's colours and type scale. Its label stays visible: inside the field
// while it is empty and unfocused, on its top border once it holds text or
// the focus. The hint shows only under a raised label.
TextField {
    id: root

    property string label
    property string hint
    property bool error: false
    // The colour behind the field, which the raised label cuts out of the border.
    property color surfaceColor: Theme.surfaceContainerHigh
    readonly property bool labelRaised: root.label !== ""
                                        && (root.activeFocus || root.text !== "" || root.preeditText !== "")
    readonly property int borderWidth: root.activeFocus ? 2 : 1

    implicitWidth: 280
    implicitHeight: Math.max(56, contentHeight + topPadding + bottomPadding)
    leftPadding: 16
    rightPadding: 16
    topPadding: 16
    bottomPadding: 16
    font: Theme.bodyLarge
    color: Theme.onSurface
    selectionColor: Theme.alpha(Theme.primary, 0.4)
    selectedTextColor: Theme.onSurface
    placeholderText: root.label === "" || root.labelRaised ? root.hint : ""
    placeholderTextColor: Theme.onSurfaceVariant
    verticalAlignment: TextInput.AlignVCenter

    background: Rectangle {
        radius: 4
        color: "transparent"
        border.width: root.borderWidth
        border.color: root.error ? Theme.error : root.activeFocus ? Theme.primary : Theme.outline
        opacity: root.enabled ? 1 : 0.38

        Rectangle {
            visible: root.labelRaised
            x: labelText.x - 4
            y: -root.borderWidth
            width: labelText.width + 8
            height: root.borderWidth + 1
            color: root.surfaceColor
        }
    }

    Text {
        id: labelText
        objectName: "fieldLabel"
        x: root.leftPadding
        y: root.labelRaised ? -height / 2 : (root.height - height) / 2
        width: Math.min(implicitWidth, root.width - 2 * root.leftPadding)
        visible: root.label !== ""
        text: root.label
        font: root.labelRaised ? Theme.bodySmall : root.font
        color: root.error ? Theme.error : root.activeFocus ? Theme.primary : Theme.onSurfaceVariant
        elide: Text.ElideRight
        Behavior on y { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
    }
}
