pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic

// A text that shows its whole content in a tooltip on long press when cut.
Text {
    id: root
    textFormat: Text.PlainText

    // The text's own layout knows: measuring it again cost every card header a second layout.
    readonly property bool cut: root.truncated

    elide: Text.ElideRight
    wrapMode: Text.NoWrap

    // Made by the first long press: every card header has a label, few are cut.
    // A file, not a Component here: a Loader of this Qt cannot make this file's bound components.
    Loader {
        id: tip
        anchors.fill: parent
        active: false
        source: "FullTextTip.qml"
    }
    Binding {
        target: tip.item
        property: "text"
        value: root.text
        when: tip.status === Loader.Ready
    }
    TapHandler {
        enabled: root.cut
        onLongPressed: tip.active ? (tip.item as ToolTip).open() : tip.active = true
    }
}
