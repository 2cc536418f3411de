pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vantorel.Components
import Vantorel.Pages.Main

// The floating start button: a play/pause icon that turns with the session
// and the run time, which slides out beside it while the session runs.
AbstractButton {
    id: root

    required property StartButtonModel model
    // The controller's linear value: 1 running, 0 stopped.
    property real phase: root.model.running ? 1 : 0
    // Its curved view, rising a little above 1 near the running end.
    readonly property real progress: Theme.curveAt([0.175, 0.885, 0.32, 1.275], root.phase)
    readonly property real labelWidth: Theme.measureText("00:00:00", runTime.font).width

    objectName: "startButton"
    visible: root.model.available
    enabled: root.model.available
    padding: 0
    implicitWidth: root.model.available ? Math.min(Math.max(content.width, 56), 200) : 0
    implicitHeight: root.model.available ? 56 : 0
    contentItem: null
    onClicked: root.model.press()

    Behavior on phase { NumberAnimation { duration: 200 } }

    background: Rectangle {
        radius: 16
        color: Theme.primaryContainer
        border.width: root.hovered ? 1 : 0
        border.color: Theme.alpha(Theme.primary, 0.4)
    }

    Row {
        id: content
        height: 56
        clip: true

        Item {
            width: 56
            height: 56
            // Play at 0, pause at 1: the two glyphs cross over while turning.
            Text {
                anchors.centerIn: parent
                text: "\ue037"
                font.family: Theme.iconFont
                font.pixelSize: 24 * Theme.sizeScale
                color: Theme.onPrimaryContainer
                opacity: 1 - Math.min(Math.max(root.progress, 0), 1)
                rotation: 90 * root.progress
            }
            Text {
                objectName: "pauseIcon"
                anchors.centerIn: parent
                text: "\ue034"
                font.family: Theme.iconFont
                font.pixelSize: 24 * Theme.sizeScale
                color: Theme.onPrimaryContainer
                opacity: Math.min(Math.max(root.progress, 0), 1)
                rotation: 90 * root.progress - 90
            }
        }
        Item {
            objectName: "runTimeBox"
            width: Math.max((root.labelWidth + 16) * root.progress, 0)
            height: 56
            clip: true
            Text {
                id: runTime
                objectName: "runTime"
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: root.model.runTimeText
                font.family: Theme.titleMedium.family
                font.pixelSize: Theme.titleMedium.pixelSize
                font.weight: Font.Medium
                color: Theme.onPrimaryContainer
                maximumLineCount: 1
            }
        }
    }
}
