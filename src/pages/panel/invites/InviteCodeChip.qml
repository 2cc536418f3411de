import QtQuick
import Vantorel.Components

// One invite code: a tap selects it, a double tap copies it and leaves the
// selection as it is. The selected chip pops from 92 % and shows a check.
Rectangle {
    id: root

    required property string code
    required property bool selected
    property int doubleTapInterval: 250

    signal tapped
    signal doubleTapped

    implicitWidth: content.implicitWidth + 28
    implicitHeight: 40
    radius: 12
    color: root.selected ? Theme.alpha(Theme.primary, 0.12) : Theme.surfaceContainerHigh
    border.width: root.selected ? 2 : 1.5
    border.color: root.selected ? Theme.primary : Theme.alpha(Theme.onSurfaceVariant, 0.4)
    Behavior on color { ColorAnimation { duration: 220; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1.0, 1.0] } }
    Behavior on border.color { ColorAnimation { duration: 220; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1.0, 1.0] } }

    onSelectedChanged: if (root.selected) pop.restart()

    NumberAnimation {
        id: pop
        target: root
        property: "scale"
        from: 0.92
        to: 1
        duration: 250
        easing.type: Easing.OutElastic
        easing.period: 0.4
    }

    // A soft accent shadow under the selected chip.
    Rectangle {
        z: -1
        y: 2
        width: parent.width
        height: parent.height
        radius: parent.radius
        color: Theme.alpha(Theme.primary, 0.10)
        opacity: root.selected ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 220 } }
    }

    Row {
        id: content
        anchors.centerIn: parent
        Text {
            objectName: "check"
            anchors.verticalCenter: parent.verticalCenter
            text: "\ue86c"
            font.family: Theme.iconFont
            font.pixelSize: 14 * Theme.sizeScale
            color: Theme.primary
            width: root.selected ? implicitWidth : 0
            opacity: root.selected ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 180 } }
            Behavior on width { NumberAnimation { duration: 180 } }
        }
        Item {
            width: root.selected ? 6 : 0
            height: 1
            Behavior on width { NumberAnimation { duration: 180 } }
        }
        Text {
            objectName: "codeText"
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: root.code
            font.family: Theme.monoFont
            font.pixelSize: Theme.labelLarge.pixelSize
            font.weight: root.selected ? Font.Bold : Font.Medium
            color: root.selected ? Theme.primary : Theme.onSurface
        }
    }

    // A tap waits out the double-tap interval, so a double tap selects nothing.
    PageTimer {
        id: singleTap
        interval: root.doubleTapInterval
        onTriggered: root.tapped()
    }
    MouseArea {
        anchors.fill: parent
        onClicked: singleTap.restart()
        onDoubleClicked: { singleTap.stop(); root.doubleTapped() }
    }
}
