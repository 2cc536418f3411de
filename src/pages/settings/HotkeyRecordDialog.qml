pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// Records one hot key: holds the keyboard focus and takes every key event,
// so no key press reaches the rest of the app while it is open.
CommonDialog {
    id: root

    required property OverlayRoute route
    required property HotkeyRecordDialogModel model

    title: root.model.heading
    // Hosted on the overlay layer after it is made: the focus comes then.
    onParentChanged: recorder.forceActiveFocus()
    actions: [
        TextButton {
            objectName: "remove"
            focusPolicy: Qt.NoFocus
            text: L10n.text("remove", L10n.revision)
            onClicked: root.model.remove()
        },
        TextButton {
            objectName: "confirm"
            focusPolicy: Qt.NoFocus
            text: L10n.text("confirm", L10n.revision)
            onClicked: root.model.confirm()
        }
    ]

    Item {
        id: recorder
        objectName: "recorder"
        width: Math.min(parent.width, 300)
        implicitHeight: Math.max(caps.implicitHeight, prompt.implicitHeight)
        focus: true
        Keys.onShortcutOverride: (event) => root.model.keyEvent(event, false)
        Keys.onPressed: (event) => root.model.keyEvent(event, true)
        Keys.onReleased: (event) => root.model.keyEvent(event, false)

        Text {
            id: prompt
            objectName: "pressPrompt"
            textFormat: Text.PlainText
            width: parent.width
            visible: !root.model.hasKey
            text: L10n.text("pressKeyboard", L10n.revision)
            font: Theme.bodyLarge
            color: Theme.onSurfaceVariant
            wrapMode: Text.Wrap
        }

        Flow {
            id: caps
            objectName: "keyCaps"
            width: parent.width
            spacing: 8
            visible: root.model.hasKey

            Repeater {
                model: root.model.modifierCaps
                delegate: KeyCap {
                    required property string modelData
                    label: modelData
                }
            }
            Text {
                visible: root.model.modifierCaps.length > 0
                height: 40
                verticalAlignment: Text.AlignVCenter
                text: "+"
                font: Theme.bodyLarge
                color: Theme.onSurface
            }
            KeyCap {
                objectName: "mainKeyCap"
                label: root.model.keyCap
            }
        }
    }

    component KeyCap: Rectangle {
        id: cap
        property string label
        objectName: "keyCap"
        implicitWidth: Math.max(40, capText.implicitWidth + 24)
        implicitHeight: 40
        radius: 10
        color: Theme.secondaryContainer
        Text {
            id: capText
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: cap.label
            font: Theme.bodyLarge
            color: Theme.onSecondaryContainer
        }
    }
}
