pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vantorel.Components

// The search field of the connections and requests pages.
Item {
    id: root

    property string text: ""
    property string hint: ""
    signal edited(string text)

    implicitHeight: field.implicitHeight + 32

    TextField {
        id: field
        objectName: "trackerSearchField"
        x: 16
        y: 16
        width: root.width - 32
        text: root.text
        placeholderText: root.hint
        font: Theme.bodyLarge
        color: Theme.onSurface
        onTextEdited: root.edited(field.text)
    }
    onVisibleChanged: if (root.visible) field.forceActiveFocus()
    Component.onCompleted: if (root.visible) field.forceActiveFocus()
}
