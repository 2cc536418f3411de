pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vantorel.Components

// A proxy's delay: a bolt to start a test when there is none, a spinner while
// it runs, "Timeout" in red, the value in green below 600 ms, amber above.
Item {
    id: root

    // DelayKind: none, running, timeout, good, slow.
    required property int delayKind
    required property string delayText
    signal test()

    implicitWidth: root.delayKind === 0 ? root.height : root.delayKind === 1 ? root.height : label.implicitWidth
    width: root.implicitWidth

    AbstractButton {
        objectName: "delayBolt"
        visible: root.delayKind === 0
        anchors.fill: parent
        padding: 0
        background: null
        contentItem: Text {
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: "\uea0b"
            font.family: Theme.iconFont
            font.pixelSize: root.height
            color: Theme.onSurfaceVariant
        }
        onClicked: root.test()
    }

    BusyIndicator {
        objectName: "delaySpinner"
        visible: root.delayKind === 1
        running: root.delayKind === 1
        anchors.fill: parent
        padding: 0
    }

    Text {
        id: label
        objectName: "delayText"
        visible: root.delayKind >= 2
        anchors.verticalCenter: parent.verticalCenter
        text: root.delayText
        font: Theme.labelSmall
        elide: Text.ElideRight
        color: root.delayKind === 2 ? "#F44336" : root.delayKind === 3 ? "#4CAF50" : "#C57F0A"
        TapHandler {
            onTapped: root.test()
        }
    }
}
