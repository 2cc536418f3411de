pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components
import Vantorel.Pages.Settings

// The ports dialog: the mixed port, and the four other ports while expanded.
// The column grows and shrinks over 200 ms from its top, clipped; Enter in
// any field submits.
CommonDialog {
    id: root

    required property OverlayRoute route
    required property PortsDialogModel model

    title: root.model.heading
    actions: [
        Item {
            width: root.box.width
            height: submitButton.implicitHeight
            RoundButton {
                objectName: "expandButton"
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 40
                implicitHeight: 40
                onClicked: root.model.toggleExpanded()
                background: Rectangle { radius: width / 2; color: Theme.secondaryContainer }
                contentItem: ExpandChevron {
                    objectName: "expandIcon"
                    expanded: root.model.expanded
                    color: Theme.onSecondaryContainer
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                TextButton {
                    objectName: "reset"
                    text: L10n.text("reset", L10n.revision)
                    onClicked: root.model.reset()
                }
                TextButton {
                    id: submitButton
                    objectName: "submit"
                    text: L10n.text("submit", L10n.revision)
                    onClicked: root.model.submit()
                }
            }
        }
    ]

    component PortField: Column {
        id: slot
        required property int field
        spacing: 4

        OutlinedTextField {
            id: input
            objectName: "portField" + slot.field
            width: parent.width
            text: root.model.texts[slot.field]
            label: root.model.labels[slot.field]
            error: root.model.errors[slot.field] !== ""
            inputMethodHints: Qt.ImhDigitsOnly
            focus: slot.field === 0
            onTextEdited: root.model.edit(slot.field, input.text)
            onAccepted: root.model.submit()
        }
        Text {
            objectName: "portError" + slot.field
            textFormat: Text.PlainText
            width: parent.width
            visible: text !== ""
            text: root.model.errors[slot.field]
            font: Theme.bodySmall
            color: Theme.error
            wrapMode: Text.Wrap
        }
    }

    Item {
        objectName: "fieldsBox"
        width: parent.width
        height: root.model.expanded ? fields.y + fields.implicitHeight : fields.y + mixed.height
        clip: true

        Behavior on height {
            NumberAnimation {
                duration: 200
                easing.type: Easing.BezierSpline
                easing.bezierCurve: [0.25, 0.46, 0.45, 0.94, 1, 1]
            }
        }

        Column {
            id: fields
            y: 8
            width: parent.width
            spacing: 24

            PortField { id: mixed; field: 0; width: fields.width }
            Repeater {
                model: [1, 2, 3, 4]
                delegate: PortField {
                    required property int modelData
                    field: modelData
                    width: fields.width
                }
            }
        }
    }
}
