pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Panel

// One node: its flag or type icon, its name, its delay chip and, when in use, a check.
Rectangle {
    id: root
    objectName: "nodeRow"

    required property int index
    required property string name
    required property string type
    required property bool selected
    required property string delayKind
    required property string delayText
    required property color delayColor
    required property string glyph
    required property int countryAsks

    signal picked(int index)

    height: 68
    radius: 18
    color: root.selected ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.14) : Qt.rgba(Theme.surfaceContainer.r, Theme.surfaceContainer.g, Theme.surfaceContainer.b, 0.7)
    border.width: 1.5
    border.color: root.selected ? Theme.primary : Theme.outlineVariant
    Behavior on color { ColorAnimation { duration: 220 } }
    Behavior on border.color { ColorAnimation { duration: 220 } }

    ExitCountryFlag {
        id: flag
        proxyName: root.name
        proxyType: root.type
        Component.onCompleted: flag.request()
    }
    onCountryAsksChanged: flag.request()

    Item {
        id: lead
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 36
        height: 36
        Image {
            id: flagImage
            objectName: "flagImage"
            anchors.fill: parent
            visible: flag.flagSource.length > 0 && status === Image.Ready
            source: flag.flagSource
            fillMode: Image.PreserveAspectFit
        }
        Text {
            objectName: "typeIcon"
            textFormat: Text.PlainText
            anchors.centerIn: parent
            visible: !flagImage.visible
            text: root.glyph
            font.family: Theme.iconFont
            font.pixelSize: 26 * Theme.sizeScale
            color: Theme.primary
        }
    }
    Column {
        x: 62
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 62 - 44
        spacing: 4
        Text {
            objectName: "nodeName"
            textFormat: Text.PlainText
            width: parent.width
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            text: root.name
            font.pixelSize: Theme.labelLarge.pixelSize
            font.weight: Font.Medium
            color: Theme.onSurface
        }
        Rectangle {
            id: chip
            objectName: "delayChip"
            readonly property color tone: root.delayKind === "testing" ? Theme.primary : root.delayKind === "none" ? Theme.onSurfaceVariant : root.delayColor
            width: chipRow.implicitWidth + 14
            height: 20
            radius: 10
            color: Qt.rgba(chip.tone.r, chip.tone.g, chip.tone.b, root.delayKind === "testing" ? 0.15 : root.delayKind === "none" ? 0.12 : 0.14)
            SequentialAnimation on opacity {
                running: root.delayKind === "testing"
                loops: Animation.Infinite
                onRunningChanged: if (!running) chip.opacity = 1
                NumberAnimation { from: 1; to: 0.5; duration: 600 }
                NumberAnimation { from: 0.5; to: 1; duration: 600 }
            }
            Row {
                id: chipRow
                anchors.centerIn: parent
                spacing: 3
                Text { visible: root.delayKind === "testing"; text: "\ue627"; font.family: Theme.iconFont; font.pixelSize: 12 * Theme.sizeScale; color: chip.tone; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    objectName: "delayText"
                    textFormat: Text.PlainText
                    text: root.delayText
                    font.pixelSize: Theme.labelSmall.pixelSize
                    font.weight: Font.DemiBold
                    color: chip.tone
                }
            }
        }
    }
    Text {
        objectName: "checkIcon"
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        text: "\ue86c"
        font.family: Theme.iconFont
        font.pixelSize: 24 * Theme.sizeScale
        color: "#22C55E"
        opacity: root.selected ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: root.picked(root.index)
    }
}
