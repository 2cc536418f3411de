pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Main

// The one-row outbound mode card: a segmented bar of the modes.
DashboardCardFrame {
    id: card

    pressable: false
    hoverEnabled: false

    Item {
        id: bar
        width: card.width
        height: card.height
        readonly property var modes: ["rule", "global", "direct"]
        readonly property int selected: Math.max(bar.modes.indexOf(card.cards.mode), 0)
        readonly property real segmentWidth: (bar.width - 24) / 3
        readonly property list<color> thumbColors: [Theme.secondaryContainer, card.darken3PrimaryContainer, Theme.tertiaryContainer]
        readonly property list<color> onColors: [Theme.onSecondaryContainer, Theme.onPrimaryContainer, Theme.onTertiaryContainer]

        Rectangle {
            objectName: "segmentThumb"
            x: 12 + bar.selected * bar.segmentWidth
            y: 12
            width: bar.segmentWidth
            height: bar.height - 24
            radius: 10
            color: bar.thumbColors[bar.selected]
            Behavior on x { NumberAnimation { duration: Theme.durationMedium; easing.type: Easing.OutCubic } }
            Behavior on color { ColorAnimation { duration: Theme.durationMedium } }
        }
        Row {
            x: 12
            y: 12
            Repeater {
                model: bar.modes
                delegate: Item {
                    id: segment
                    required property string modelData
                    required property int index
                    objectName: "segment-" + segment.modelData
                    width: bar.segmentWidth
                    height: Math.max(card.page.cardHeight("outboundModeV2") - 8 * Theme.sizeScale - 24, 0)
                    clip: true
                    Text {
                        textFormat: Text.PlainText
                        anchors.fill: parent
                        anchors.margins: 4
                        text: L10n.text(segment.modelData, L10n.revision)
                        font.pixelSize: Theme.titleSmall.pixelSize + 1
                        font.weight: Theme.titleSmall.weight
                        color: segment.index === bar.selected ? bar.onColors[segment.index] : Theme.onSurface
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                    }
                    // A MouseArea takes the press from the card around it.
                    MouseArea {
                        anchors.fill: parent
                        onClicked: card.cards.changeMode(segment.modelData)
                    }
                }
            }
        }
    }
}
