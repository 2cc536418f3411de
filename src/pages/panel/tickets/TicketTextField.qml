import QtQuick
import QtQuick.Controls
import Vantorel.Components

// A filled, bordered text box of the ticket form, between its minimum and
// maximum number of lines. With one line Enter ends the editing; with more
// it adds a line.
Rectangle {
    id: root

    property alias text: area.text
    property string hintText
    property int minimumLines: 1
    property int maximumLines: 1
    property bool enabledInput: true
    readonly property TextArea field: area
    readonly property real lineHeight: fontMetrics.height

    // Enter in a one-line box.
    signal editingFinished

    implicitHeight: Math.min(Math.max(area.contentHeight, root.minimumLines * root.lineHeight),
        root.maximumLines * root.lineHeight) + 32
    radius: 16
    color: Theme.dark ? Qt.rgba(1, 1, 1, 0.05) : Qt.rgba(1, 1, 1, 0.9)
    border.width: 1.8
    border.color: area.activeFocus ? Theme.alpha(Theme.primary, 0.6)
        : Theme.dark ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(0, 0, 0, 0.08)

    FontMetrics {
        id: fontMetrics
        font.pixelSize: Theme.bodyProminent.pixelSize
    }

    Flickable {
        id: scroller
        x: 18
        y: 16
        width: parent.width - 36
        height: parent.height - 32
        contentWidth: width
        contentHeight: area.contentHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        TextArea.flickable: TextArea {
            id: area
            objectName: "input"
            padding: 0
            enabled: root.enabledInput
            wrapMode: root.maximumLines === 1 ? TextEdit.NoWrap : TextEdit.Wrap
            font.pixelSize: Theme.bodyProminent.pixelSize
            color: Theme.onSurface
            placeholderText: root.hintText
            placeholderTextColor: Theme.onSurfaceVariant
            background: null
            Keys.enabled: root.maximumLines === 1
            Keys.onReturnPressed: root.editingFinished()
            Keys.onEnterPressed: root.editingFinished()
        }
    }
}
