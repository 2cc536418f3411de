pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vantorel.Components
import Vantorel.Pages.Main

// One dashboard card, chosen by its kind; the data comes from the cards model.
Item {
    id: root

    required property string kind
    required property DashboardCardsModel cards
    required property DashboardViewModel page
    // The column span the card grids read.
    readonly property int span: root.page.spanOf(root.kind)
    readonly property real padding: 16 * Theme.shrinkScale
    readonly property color softText: Theme.alpha(Theme.onSurface, 0.8)
    // Derived colours of the outbound and traffic cards: 30 % and 20 % towards
    // black in a light theme, towards white in a dark one.
    readonly property color darken3PrimaryContainer: Qt.tint(Theme.primaryContainer, Theme.dark ? Qt.rgba(1, 1, 1, 0.3) : Qt.rgba(0, 0, 0, 0.3))
    readonly property color darken2SecondaryContainer: Qt.tint(Theme.secondaryContainer, Theme.dark ? Qt.rgba(1, 1, 1, 0.2) : Qt.rgba(0, 0, 0, 0.2))
    readonly property bool isSwitch: root.kind === "tunButton" || root.kind === "vpnButton" || root.kind === "systemProxyButton"

    implicitHeight: root.page.cardHeight(root.kind)
    objectName: "card-" + root.kind

    CommonCard {
        id: card
        anchors.fill: parent
        pressable: root.kind !== "outboundModeV2"
        hoverEnabled: root.kind !== "outboundModeV2" && root.kind !== "outboundMode"
        onClicked: {
            if (root.kind === "memoryInfo")
                root.cards.requestForceGc();
            else if (root.isSwitch)
                root.page.openSheet(root.kind);
        }

        // A Repeater, not a Loader: a Loader of this Qt cannot make the bound
        // components of this file.
        Repeater {
            model: 1
            delegate: root.kind === "networkSpeed" ? speed
                           : root.kind === "trafficUsage" ? traffic
                           : root.kind === "outboundMode" ? outboundRadio
                           : root.kind === "outboundModeV2" ? outboundBar
                           : root.isSwitch ? toggle
                           : root.kind === "intranetIp" ? intranet
                           : root.kind === "memoryInfo" ? memory
                           : detection
        }
    }

    readonly property string headerKey: root.kind === "trafficUsage" ? "trafficUsage"
        : root.kind === "outboundMode" ? "outboundMode"
        : root.kind === "tunButton" ? "tun"
        : root.kind === "systemProxyButton" ? "systemProxy"
        : root.kind === "intranetIp" ? "intranetIP"
        : root.kind === "memoryInfo" ? "memoryInfo"
        : root.kind === "networkSpeed" ? "networkSpeed"
        : "networkDetection"
    readonly property string headerText: root.kind === "vpnButton" ? "VPN" : L10n.text(root.headerKey, L10n.revision)
    readonly property string headerIcon: root.kind === "networkSpeed" ? "\ue9e4"
        : root.kind === "outboundMode" ? "\ue0b6"
        : root.kind === "trafficUsage" ? "\ueff2"
        : root.kind === "tunButton" || root.kind === "vpnButton" ? "\uf22b"
        : root.kind === "systemProxyButton" ? "\ue043"
        : root.kind === "intranetIp" ? "\ue1b1"
        : root.kind === "memoryInfo" ? "\ue322"
        : "\ue640"

    // A one-line value at the bottom of a one-row card.
    component BottomText: Text {
        textFormat: Text.PlainText
        font.pixelSize: Theme.bodyMedium.pixelSize + 1
        color: root.softText
        elide: Text.ElideRight
        maximumLineCount: 1
        verticalAlignment: Text.AlignBottom
    }

    // Appears and disappears with a short fade.
    component Fading: Item {
        property bool shown: true
        opacity: shown ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: Theme.durationShort } }
    }

    Component {
        id: speed
        Item {
            width: card.width
            height: root.height
            Row {
                id: speedTop
                x: 0
                width: parent.width
                InfoHeader {
                    id: speedHeader
                    width: speedTop.width - speedLabel.width - 8 - root.padding
                    label: root.headerText
                    icon: root.headerIcon
                    bottomPaddingOverride: 0
                }
                Text {
                    id: speedLabel
                    objectName: "speedText"
                    textFormat: Text.PlainText
                    anchors.bottom: speedHeader.bottom
                    text: root.cards.speedText
                    font: Theme.bodySmall
                    color: Theme.alpha(Theme.onSurfaceVariant, 0.8)
                    maximumLineCount: 1
                }
            }
            LineChart {
                objectName: "speedChart"
                x: root.padding
                y: speedTop.height + 16
                width: parent.width - 2 * root.padding
                height: parent.height - y - root.padding
                points: root.cards.speedPoints
                color: Theme.primary
                duration: 0
            }
        }
    }

    Component {
        id: traffic
        Item {
            width: card.width
            height: root.height
            id: trafficBox
            InfoHeader {
                id: trafficHeader
                width: trafficBox.width
                label: root.headerText
                icon: root.headerIcon
                bottomPaddingOverride: 0
            }
            Column {
                x: root.padding
                width: trafficBox.width - 2 * root.padding
                anchors.bottom: trafficBox.bottom
                anchors.bottomMargin: root.padding
                spacing: 8

                Item {
                    id: chartRow
                    width: parent.width
                    height: trafficBox.height - trafficHeader.height - root.padding - 2 * (Theme.bodySmall.pixelSize * 1.4) - 16
                    readonly property real side: Math.max(chartRow.height - 24, 0)
                    readonly property real legendWidth: chartRow.width - chartRow.side - 8
                    DonutChart {
                        objectName: "trafficDonut"
                        y: 12
                        width: chartRow.side
                        height: chartRow.side
                        values: [root.cards.totalUp, root.cards.totalDown]
                        colors: [root.darken3PrimaryContainer, root.darken2SecondaryContainer]
                        duration: 300
                        stroke: 10 * Theme.sizeScale
                    }
                    Column {
                        objectName: "trafficLegend"
                        x: chartRow.side + 8
                        anchors.verticalCenter: parent.verticalCenter
                        width: chartRow.legendWidth
                        spacing: 4
                        visible: chartRow.legendWidth >= Math.max(Theme.measureText(L10n.text("upload", L10n.revision), Theme.bodySmall).width,
                                                                  Theme.measureText(L10n.text("download", L10n.revision), Theme.bodySmall).width) + 24
                        Repeater {
                            model: [
                                { label: L10n.text("upload", L10n.revision), tint: root.darken3PrimaryContainer },
                                { label: L10n.text("download", L10n.revision), tint: root.darken2SecondaryContainer }
                            ]
                            delegate: Row {
                                id: legendLine
                                required property var modelData
                                spacing: 4
                                Rectangle { width: 8; height: 20; radius: 3; color: legendLine.modelData.tint }
                                Text {
                                    textFormat: Text.PlainText
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: chartRow.legendWidth - 12
                                    text: legendLine.modelData.label
                                    font: Theme.bodySmall
                                    color: Theme.onSurface
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                }
                            }
                        }
                    }
                }
                // A fixed model, so a new total changes texts instead of making new lines.
                Repeater {
                    model: 2
                    delegate: Item {
                        id: totalLine
                        required property int index
                        readonly property bool up: totalLine.index === 0
                        width: chartRow.width
                        height: Theme.bodySmall.pixelSize * 1.4
                        Text {
                            id: arrow
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            text: totalLine.up ? "\ue5d8" : "\ue5db"
                            font.family: Theme.iconFont
                            font.pixelSize: 14 * Theme.sizeScale
                            color: totalLine.up ? root.darken3PrimaryContainer : root.darken2SecondaryContainer
                        }
                        Text {
                            objectName: totalLine.up ? "totalUp" : "totalDown"
                            textFormat: Text.PlainText
                            x: arrow.width + 8
                            anchors.verticalCenter: parent.verticalCenter
                            width: totalLine.width - x - unit.width - 4
                            text: totalLine.up ? root.cards.totalUpValue : root.cards.totalDownValue
                            font: Theme.bodySmall
                            color: Theme.onSurface
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        Text {
                            id: unit
                            textFormat: Text.PlainText
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: totalLine.up ? root.cards.totalUpUnit : root.cards.totalDownUnit
                            font: Theme.bodySmall
                            color: Theme.alpha(Theme.onSurface, 0.6)
                        }
                    }
                }
            }
        }
    }

    Component {
        id: outboundRadio
        Item {
            width: card.width
            height: root.height
            id: radioBox
            InfoHeader {
                id: radioHeader
                width: radioBox.width
                label: root.headerText
                icon: root.headerIcon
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
                                onClicked: root.cards.changeMode(radioRow.modelData)
                            }
                        }
                        RadioButton {
                            id: radio
                            anchors.right: parent.right
                            anchors.rightMargin: 16 * Theme.textScale - radio.rightPadding
                            anchors.verticalCenter: parent.verticalCenter
                            checked: root.cards.mode === radioRow.modelData
                            onToggled: if (radio.checked) root.cards.changeMode(radioRow.modelData)
                        }
                    }
                }
            }
        }
    }

    Component {
        id: outboundBar
        Item {
            width: card.width
            height: root.height
            id: bar
            readonly property var modes: ["rule", "global", "direct"]
            readonly property int selected: Math.max(bar.modes.indexOf(root.cards.mode), 0)
            readonly property real segmentWidth: (bar.width - 24) / 3
            readonly property list<color> thumbColors: [Theme.secondaryContainer, root.darken3PrimaryContainer, Theme.tertiaryContainer]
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
                        height: Math.max(root.page.cardHeight("outboundModeV2") - 8 * Theme.sizeScale - 24, 0)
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
                            onClicked: root.cards.changeMode(segment.modelData)
                        }
                    }
                }
            }
        }
    }

    Component {
        id: toggle
        Item {
            width: card.width
            height: root.height
            id: toggleBox
            InfoHeader {
                id: toggleHeader
                width: toggleBox.width
                label: root.headerText
                icon: root.headerIcon
                bottomPaddingOverride: 0
            }
            Item {
                x: root.padding
                y: toggleHeader.height + 8
                width: toggleBox.width - 2 * root.padding
                height: toggleBox.height - toggleHeader.height - 16
                Text {
                    anchors.left: parent.left
                    anchors.right: toggleSwitch.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: L10n.text("options", L10n.revision)
                    font.pixelSize: Theme.titleSmall.pixelSize - 2
                    font.weight: Theme.titleSmall.weight
                    color: root.softText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Switch {
                    id: toggleSwitch
                    objectName: "switch-" + root.kind
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    padding: root.kind === "systemProxyButton" ? 0 : 4
                    checked: root.kind === "tunButton" ? root.cards.tunEnabled
                           : root.kind === "vpnButton" ? root.cards.vpnEnabled : root.cards.systemProxy
                    onToggled: root.kind === "tunButton" ? root.cards.setTunEnabled(toggleSwitch.checked)
                             : root.kind === "vpnButton" ? root.cards.setVpnEnabled(toggleSwitch.checked)
                             : root.cards.setSystemProxy(toggleSwitch.checked)
                }
            }
        }
    }

    Component {
        id: intranet
        Item {
            width: card.width
            height: root.height
            id: intranetBox
            InfoHeader {
                width: intranetBox.width
                label: root.headerText
                icon: root.headerIcon
                bottomPaddingOverride: 0
            }
            Item {
                x: root.padding
                width: intranetBox.width - 2 * root.padding
                height: Theme.bodyMediumHeight + 2
                anchors.bottom: parent.bottom
                anchors.bottomMargin: root.padding
                Fading {
                    shown: !root.cards.localIpKnown
                    width: parent.height
                    height: parent.height
                    MorphingStarIndicator { objectName: "intranetLoading"; anchors.fill: parent; anchors.margins: 2; color: Theme.primary }
                }
                Fading {
                    shown: root.cards.localIpKnown
                    anchors.fill: parent
                    BottomText {
                        objectName: "intranetText"
                        anchors.fill: parent
                        text: root.cards.localIp === "" ? L10n.text("noNetwork", L10n.revision) : root.cards.localIp
                    }
                }
            }
        }
    }

    Component {
        id: memory
        Item {
            width: card.width
            height: root.height
            id: memoryBox
            Component.onCompleted: root.cards.startMemoryPolling()
            Component.onDestruction: root.cards.stopMemoryPolling()
            InfoHeader {
                width: memoryBox.width
                label: root.headerText
                icon: root.headerIcon
                bottomPaddingOverride: 0
            }
            Row {
                x: root.padding
                height: Theme.bodyMediumHeight + 2
                anchors.bottom: parent.bottom
                anchors.bottomMargin: root.padding
                spacing: 8
                BottomText { objectName: "memoryValue"; height: parent.height; text: root.cards.memoryValue }
                BottomText { height: parent.height; text: root.cards.memoryUnit }
            }
        }
    }

    Component {
        id: detection
        Item {
            width: card.width
            height: root.height
            id: detectionBox
            Row {
                x: root.padding
                y: root.padding
                width: detectionBox.width - 2 * root.padding
                height: Theme.titleMediumHeight + 16
                spacing: 0
                Item {
                    width: Math.max(flagImage.visible ? flagImage.width : countryText.implicitWidth, 24)
                    height: parent.height
                    Text {
                        textFormat: Text.PlainText
                        visible: !root.cards.hasIp
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.headerIcon
                        font.family: Theme.iconFont
                        font.pixelSize: 24 * Theme.sizeScale
                        color: Theme.onSurfaceVariant
                    }
                    Image {
                        id: flagImage
                        objectName: "countryFlag"
                        visible: root.cards.hasIp && root.cards.countryFlagSource !== ""
                        anchors.verticalCenter: parent.verticalCenter
                        height: Theme.titleMedium.pixelSize
                        width: Math.round(height * 4 / 3)
                        fillMode: Image.PreserveAspectFit
                        smooth: true
                        source: root.cards.countryFlagSource
                    }
                    // A code without a flag image is shown as it is.
                    Text {
                        id: countryText
                        objectName: "countryCode"
                        textFormat: Text.PlainText
                        visible: root.cards.hasIp && !flagImage.visible
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.cards.countryCode
                        font: Theme.titleMedium
                        color: root.softText
                    }
                }
                Item { width: 8; height: 1 }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 32 - 8 - 2 - 16 * Theme.sizeScale
                    text: L10n.text("networkDetection", L10n.revision)
                    font: Theme.titleSmall
                    color: Theme.onSurfaceVariant
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Item { width: 2; height: 1 }
                AbstractButton {
                    objectName: "detectionInfo"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16 * Theme.sizeScale
                    height: 16 * Theme.sizeScale
                    padding: 0
                    onClicked: root.page.showDetectionTip()
                    contentItem: Text {
                        text: "\ue88e"
                        font.family: Theme.iconFont
                        font.pixelSize: 16 * Theme.sizeScale
                        color: Theme.onSurfaceVariant
                    }
                }
            }
            Item {
                x: root.padding
                width: detectionBox.width - 2 * root.padding
                height: Theme.bodyMediumHeight + 2
                anchors.bottom: parent.bottom
                anchors.bottomMargin: root.padding
                Fading {
                    shown: root.cards.hasIp
                    anchors.fill: parent
                    TooltipText {
                        objectName: "publicIp"
                        anchors.fill: parent
                        text: root.cards.publicIp
                        font.pixelSize: Theme.bodyMedium.pixelSize + 1
                        color: root.softText
                        maximumLineCount: 1
                    }
                }
                Fading {
                    shown: !root.cards.hasIp && root.cards.ipLoading
                    width: parent.height
                    height: parent.height
                    MorphingStarIndicator { objectName: "ipLoading"; anchors.fill: parent; anchors.margins: 2; color: Theme.primary }
                }
                Fading {
                    shown: !root.cards.hasIp && !root.cards.ipLoading
                    anchors.fill: parent
                    Text {
                        objectName: "ipTimeout"
                        anchors.fill: parent
                        text: "timeout"
                        color: "#F44336"
                        font.pixelSize: Theme.bodyMedium.pixelSize + 1
                        maximumLineCount: 1
                    }
                }
            }
        }
    }
}
