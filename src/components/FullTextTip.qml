import QtQuick
import QtQuick.Controls.Basic

// The whole text of a cut TooltipText, made on its first long press.
ToolTip {
    objectName: "fullText"
    visible: false
    Component.onCompleted: open()
}
