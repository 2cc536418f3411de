import QtQuick
import QtQuick.Controls.Basic

// The whole text of a cut TooltipText, made on its first long press.
ToolTip {
    id: root
    objectName: "fullText"
    visible: false
    contentItem: Text {
        text: root.text
        textFormat: Text.PlainText
        font: root.font
        wrapMode: Text.Wrap
        color: root.palette.toolTipText
    }
    Component.onCompleted: open()
}
