import QtQuick
import Vantorel.Components

// The app's first view, shown until the root view takes its place.
Rectangle {
    color: palette.window

    Text {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: Qt.application.name
        color: palette.windowText
        font: Theme.headlineSmall
    }
}
