pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vantorel.Components

// An extended floating button whose label folds away while the nearest
// scaffold hides its floating button (always shown without a scaffold).
AbstractButton {
    id: root

    property string iconText: ""
    property string label: ""
    // Re-read when the button is placed, since the scaffold is found by parent.
    readonly property bool labelVisible: {
        root.parent;
        return ScaffoldState.fabVisible;
    }

    padding: 16
    implicitWidth: content.implicitWidth + 32
    implicitHeight: content.implicitHeight + 32
    contentItem: null
    background: Rectangle {
        radius: 16
        color: Theme.primaryContainer
    }
    Row {
        id: content
        x: 16
        y: 16
        Text {
            textFormat: Text.PlainText
            text: root.iconText
            font.family: Theme.iconFont
            font.pixelSize: 24 * Theme.sizeScale
            color: Theme.onPrimaryContainer
        }
        Item {
            id: labelBox
            objectName: "fabLabelBox"
            clip: true
            height: labelText.implicitHeight
            width: root.labelVisible ? labelText.implicitWidth + 8 : 0
            opacity: root.labelVisible ? 1 : 0.4
            Behavior on width { NumberAnimation { duration: 200; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeOutBack } }
            Behavior on opacity { NumberAnimation { duration: 200 } }
            Text {
                id: labelText
                objectName: "fabLabel"
                textFormat: Text.PlainText
                x: 8
                text: root.label
                wrapMode: Text.NoWrap
                font: Theme.labelLarge
                color: Theme.onPrimaryContainer
            }
        }
    }
}
