pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vantorel.Components

// The floating button of the growing lists: the block icon while the list
// follows its newest entry, the align-to-top icon once the user scrolled away.
BackEaseSwitcher {
    id: root

    property bool following: true
    signal toggled()

    objectName: "followButton"
    key: root.following
    width: 56
    height: 56
    sourceComponent: Component {
        AbstractButton {
            objectName: root.following ? "followOn" : "followOff"
            implicitWidth: 56
            implicitHeight: 56
            onClicked: root.toggled()
            background: Rectangle {
                radius: 16
                color: Theme.primaryContainer
            }
            contentItem: Text {
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: root.following ? "\ue14b" : "\ue25a"
                font.family: Theme.iconFont
                font.pixelSize: 24 * Theme.sizeScale
                color: Theme.onPrimaryContainer
            }
        }
    }
}
