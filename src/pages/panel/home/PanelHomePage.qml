pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components
import Vantorel.Pages.Panel

// The panel tab: one round button connects and disconnects; the status lines,
// the run time and the node in use sit around it.
Item {
    id: root
    objectName: "PanelHomePage"

    readonly property PanelHomeModel model: home
    readonly property real glow: home.connecting ? 1.0 : 0.3
    property real glowValue: glow
    property real pressScale: home.pressed ? 0.94 : 1.0
    // The breathing of the rings, back and forth over 1.2 s.
    readonly property real pulse: breathing.value

    PanelHomeModel { id: home }

    Behavior on glowValue { NumberAnimation { duration: 400; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] } }
    Behavior on pressScale { NumberAnimation { duration: 150; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] } }
    SteppedPulse {
        id: breathing
        objectName: "breathing"
        running: root.visible
    }

    Item {
        id: header
        x: 20
        y: 16
        width: parent.width - 40
        height: 48
        Text {
            objectName: "title"
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 60
            elide: Text.ElideRight
            text: home.title
            font.pixelSize: Theme.headlineCompact.pixelSize
            font.bold: true
            color: Theme.onSurface
        }
        AuthIconButton {
            objectName: "bellButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            glyph: "\ue7f4"
            onClicked: home.openAnnouncements()
        }
    }

    Button {
        id: nodeChip
        objectName: "nodeChip"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: header.bottom
        anchors.topMargin: 16
        width: Math.min(parent.width - 40, implicitContentWidth + 36)
        height: 40
        onClicked: home.openNodeList()
        background: Rectangle {
            radius: 20
            color: Theme.dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(1, 1, 1, 0.7)
            border.width: 1
            border.color: Theme.dark ? Qt.rgba(1, 1, 1, 0.14) : Qt.rgba(0, 0, 0, 0.06)
        }
        contentItem: Row {
            spacing: 8
            Text { anchors.verticalCenter: parent.verticalCenter; text: "\ue80b"; font.family: Theme.iconFont; font.pixelSize: 18 * Theme.sizeScale; color: Theme.primary }
            Text {
                objectName: "nodeText"
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, root.width - 140)
                elide: Text.ElideRight
                text: home.nodeName.length > 0 ? home.nodeName : "Auto Select"
                font.pixelSize: Theme.labelLarge.pixelSize
                font.weight: Font.Medium
                color: Theme.onSurface
            }
            Text { anchors.verticalCenter: parent.verticalCenter; text: "\ue5cc"; font.family: Theme.iconFont; font.pixelSize: 18 * Theme.sizeScale; color: Theme.onSurfaceVariant }
        }
    }

    Item {
        id: buttonArea
        anchors.top: nodeChip.bottom
        anchors.bottom: statusPanel.top
        width: parent.width

        Item {
            id: rings
            anchors.centerIn: parent
            width: 280
            height: 280
            readonly property color stoppedTint: Theme.dark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(1, 1, 1, 0.45)

            Rectangle {
                objectName: "outerRing"
                anchors.centerIn: parent
                width: 260; height: 260; radius: 130
                color: home.running ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.18) : rings.stoppedTint
                scale: 1 + 0.06 * root.pulse * root.glowValue
                Behavior on color { ColorAnimation { duration: 800; easing.type: Easing.Bezier; easing.bezierCurve: [0.4, 0, 0.2, 1, 1, 1] } }
            }
            Rectangle {
                objectName: "middleRing"
                anchors.centerIn: parent
                width: 170; height: 170; radius: 85
                color: home.running ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.32) : rings.stoppedTint
                scale: 1 + 0.03 * root.pulse * root.glowValue
                Behavior on color { ColorAnimation { duration: 600; easing.type: Easing.Bezier; easing.bezierCurve: [0.4, 0, 0.2, 1, 1, 1] } }
            }
            Rectangle {
                id: connectButton
                objectName: "connectButton"
                anchors.centerIn: parent
                width: 90; height: 90; radius: 45
                color: home.running ? Theme.primary
                     : home.connecting ? Qt.rgba(1, 1, 1, Theme.dark ? 0.85 : 0.95)
                     : Qt.rgba(1, 1, 1, Theme.dark ? 0.5 : 1.0)
                scale: (1 + 0.01 * root.pulse * root.glowValue) * root.pressScale
                Behavior on color { ColorAnimation { duration: 600; easing.type: Easing.Bezier; easing.bezierCurve: [0.4, 0, 0.2, 1, 1, 1] } }
                Text {
                    anchors.centerIn: parent
                    text: "\ue8ac"
                    font.family: Theme.iconFont
                    font.pixelSize: 38 * Theme.sizeScale
                    color: "white"
                    opacity: home.running ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: 400 } }
                }
                Text {
                    anchors.centerIn: parent
                    text: "\ue8ac"
                    font.family: Theme.iconFont
                    font.pixelSize: 38 * Theme.sizeScale
                    color: Theme.primary
                    opacity: home.running ? 0 : 1
                    Behavior on opacity { NumberAnimation { duration: 400 } }
                }
                MouseArea {
                    anchors.fill: parent
                    onPressed: home.press(true)
                    onReleased: home.press(false)
                    onCanceled: home.press(false)
                    onClicked: home.tap()
                }
            }
        }
    }

    Column {
        id: statusPanel
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 56
        width: parent.width
        spacing: 8

        CrossFadeText {
            objectName: "statusLine"
            width: parent.width
            height: Math.max(34, implicitHeight)
            key: home.statusKey
            text: L10n.text(home.statusKey, L10n.revision)
            pixelSize: Theme.headlineSmall.pixelSize
            bold: true
        }
        CrossFadeText {
            objectName: "subLine"
            width: parent.width
            height: Math.max(22, implicitHeight)
            // The clock's ticks replace the text at once; only a start or stop fades.
            key: home.running && !home.connecting ? "timer" : "sub"
            text: home.subKey.length > 0 ? L10n.text(home.subKey, L10n.revision) : home.clock
            pixelSize: Theme.bodyProminent.pixelSize
            letterSpacing: home.subKey.length > 0 ? 0 : 1.5
            textColor: Theme.onSurfaceVariant
        }
    }
}
