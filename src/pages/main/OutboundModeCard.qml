pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vantorel.Components
import Vantorel.Pages.Main

// The outbound mode card of two rows: one radio line per mode.
DashboardCardFrame {
    id: card

    title: L10n.text("outboundMode", L10n.revision)
    titleIcon: "\ue0b6"
    hoverEnabled: false

    Item {
        id: radioBox
        width: card.width
        height: card.height
        InfoHeader {
            id: radioHeader
            width: radioBox.width
            label: card.title
            icon: card.titleIcon
            bottomPaddingOverride: 0
        }
        Column {
            id: radios
            y: radioHeader.height + 12
            width: radioBox.width
            readonly property real rowHeight: Math.min((radioBox.height - radioHeader.height - 24) / 3, Theme.bodyMediumHeight + 16)
            Repeater {
                model: ["rule", "global", "direct"]
                delegate: Item {
                    id: radioRow
                    required property string modelData
                    objectName: "mode-" + radioRow.modelData
                    width: radios.width
                    height: radios.rowHeight
                    Text {
                        textFormat: Text.PlainText
                        x: 12 * Theme.textScale
                        anchors.verticalCenter: parent.verticalCenter
                        width: radioRow.width - x - radio.width - 16 * Theme.textScale
                        text: L10n.text(radioRow.modelData, L10n.revision)
                        font.pixelSize: Theme.bodyMedium.pixelSize
                        font.weight: Font.Medium
                        color: Theme.onSurface
                        elide: Text.ElideRight
                        MouseArea {
                            anchors.fill: parent
                            onClicked: card.cards.changeMode(radioRow.modelData)
                        }
                    }
                    RadioButton {
                        id: radio
                        anchors.right: parent.right
                        anchors.rightMargin: 16 * Theme.textScale - radio.rightPadding
                        anchors.verticalCenter: parent.verticalCenter
                        checked: card.cards.mode === radioRow.modelData
                        onToggled: if (radio.checked) card.cards.changeMode(radioRow.modelData)
                    }
                }
            }
        }
    }
}
