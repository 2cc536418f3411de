import QtQuick
import QtQuick.Controls
import Vantorel.Components
import Vantorel.Pages.Panel

// A header icon button that shows a spinner and takes no taps while busy.
AuthIconButton {
    id: root

    property bool busy

    enabled: !root.busy
    contentItem: Item {
        Text {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            visible: !root.busy
            text: root.glyph
            font.family: Theme.iconFont
            font.pixelSize: 22 * Theme.sizeScale
            color: Theme.onSurface
        }
        BusyIndicator {
            objectName: "spinner"
            anchors.centerIn: parent
            width: 24
            height: 24
            visible: root.busy
            running: root.busy
        }
    }
}
