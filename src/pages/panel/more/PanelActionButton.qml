import QtQuick
import QtQuick.Controls
import Vantorel.Components

// A full-width 56-point button with an icon and a bold label in one colour;
// `busy` puts a spinner in the icon's place and ignores taps.
Button {
    id: root

    property string glyph
    property color tint: Theme.primary
    property bool busy: false

    implicitHeight: 56
    enabled: !root.busy
    background: Rectangle {
        radius: 16
        color: root.down ? Theme.alpha(root.tint, 0.16) : root.hovered ? Theme.alpha(root.tint, 0.10) : Theme.alpha(root.tint, 0.06)
        border.width: 1.5
        border.color: Theme.alpha(root.tint, 0.25)
    }
    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: 10

            Item {
                width: 22
                height: 22
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    objectName: "buttonGlyph"
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    visible: !root.busy
                    text: root.glyph
                    font.family: Theme.iconFont
                    font.pixelSize: 22 * Theme.sizeScale
                    color: root.tint
                }
                BusyIndicator {
                    objectName: "buttonSpinner"
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    visible: root.busy
                    running: root.busy
                }
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                font.pixelSize: Theme.titleMedium.pixelSize
                font.bold: true
                color: root.tint
            }
        }
    }
}
