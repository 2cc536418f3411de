import QtQuick
import Vantorel.Components

// A centred line that cross-fades over 300 ms when its key changes; a new
// text under the same key replaces the old one at once.
Item {
    id: root

    implicitHeight: front.implicitHeight

    property string key
    property string text
    property int pixelSize: Theme.bodyProminent.pixelSize
    property bool bold: false
    property real letterSpacing: 0
    property color textColor: Theme.onSurface

    property string shownKey
    property string shownText

    // Once per event-loop turn, after the key and the text have both changed.
    function settle() {
        if (root.key !== root.shownKey) {
            ghost.text = root.shownText
            fadeOut.restart()
            fadeIn.restart()
            root.shownKey = root.key
        }
        root.shownText = root.text
    }
    onKeyChanged: settler.restart()
    onTextChanged: settler.restart()
    Timer {
        id: settler
        interval: 0
        onTriggered: root.settle()
    }
    Component.onCompleted: {
        root.shownKey = root.key
        root.shownText = root.text
    }

    Text {
        id: ghost
        textFormat: Text.PlainText
        anchors.centerIn: parent
        font: front.font
        color: root.textColor
        NumberAnimation on opacity { id: fadeOut; running: false; from: 1; to: 0; duration: 300 }
    }
    Text {
        id: front
        objectName: "text"
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: root.text
        font.pixelSize: root.pixelSize
        font.bold: root.bold
        font.letterSpacing: root.letterSpacing
        color: root.textColor
        NumberAnimation on opacity { id: fadeIn; running: false; from: 0; to: 1; duration: 300 }
    }
}
