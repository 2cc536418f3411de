pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vantorel.Components

// A proxy's delay: a bolt to start a test when there is none, a spinner while
// it runs, "Timeout" in red, the value in green below 600 ms, amber above.
// Only the view of the current kind exists, so a card is cheap to make while
// the list scrolls.
Item {
    id: root

    // DelayKind: none, running, timeout, good, slow; -1 shows nothing.
    required property int delayKind
    required property string delayText
    signal test()

    implicitWidth: root.delayKind >= 2 ? label.implicitWidth : root.height
    width: root.implicitWidth

    Repeater {
        model: root.delayKind === 0 ? 1 : 0
        delegate: AbstractButton {
            objectName: "delayBolt"
            width: root.width
            height: root.height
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
    }

    Repeater {
        model: root.delayKind === 1 ? 1 : 0
        delegate: BusyIndicator {
            objectName: "delaySpinner"
            width: root.height
            height: root.height
            padding: 0
            running: true
        }
    }

    Text {
        id: label
        objectName: "delayText"
        textFormat: Text.PlainText
        visible: root.delayKind >= 2
        anchors.verticalCenter: parent.verticalCenter
        text: root.delayKind >= 2 ? root.delayText : ""
        font: Theme.labelSmall
        elide: Text.ElideRight
        color: root.delayKind === 2 ? "#F44336" : root.delayKind === 3 ? "#4CAF50" : "#C57F0A"
        TapHandler {
            enabled: root.delayKind >= 2
            onTapped: root.test()
        }
    }
}
