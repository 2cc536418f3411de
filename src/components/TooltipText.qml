pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vantorel.Components

// A text that shows its whole content in a tooltip on long press when cut.
Text {
    id: root

    readonly property real measuredWidth: Theme.measureText(root.text, root.font, 0).width
    readonly property bool cut: root.width < root.measuredWidth

    elide: Text.ElideRight
    wrapMode: Text.NoWrap

    ToolTip {
        id: tip
        objectName: "fullText"
        text: root.text
        visible: false
    }
    TapHandler {
        enabled: root.cut
        onLongPressed: tip.open()
    }
}
