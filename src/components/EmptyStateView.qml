pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// A picture and a text, a quarter of the way from the centre to the top.
Item {
    id: root

    property string text: ""
    property int picture: EmptyPicture.Kind.Data

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        y: (root.height - height) / 2 * 0.75
        spacing: 16
        EmptyPicture {
            anchors.horizontalCenter: parent.horizontalCenter
            kind: root.picture
        }
        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.text
            font.pixelSize: Theme.titleMedium.pixelSize
            font.weight: Font.Bold
            color: Theme.colorAt80Percent(Theme.onSurface)
        }
    }
}
