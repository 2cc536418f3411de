pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vantorel.Components

// The header of the account layer's pages: a rounded back button and the
// bold, centred title.
Item {
    id: root

    property string title: ""
    signal back()

    implicitHeight: 44 + 16

    AbstractButton {
        id: backButton
        objectName: "backButton"
        x: 16
        y: 8
        implicitWidth: 44
        implicitHeight: 44
        onClicked: root.back()
        background: Rectangle {
            radius: 14
            color: backButton.down ? Theme.alpha(Theme.onSurface, 0.16) : Theme.surfaceContainerHigh
        }
        contentItem: Text {
            text: "arrow_back"
            font.family: Theme.iconFont
            font.pixelSize: 22 * Theme.sizeScale
            color: Theme.onSurface
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }

    Text {
        textFormat: Text.PlainText
        anchors.left: backButton.right
        anchors.right: parent.right
        anchors.leftMargin: 8
        anchors.rightMargin: 16 + 44 + 8
        anchors.verticalCenter: backButton.verticalCenter
        horizontalAlignment: Text.AlignHCenter
        text: root.title
        font.pixelSize: 18 * Theme.sizeScale
        font.bold: true
        color: Theme.onSurface
        elide: Text.ElideRight
    }
}
