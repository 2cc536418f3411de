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

    implicitHeight: root.page.cardHeight(root.kind)
    objectName: "card-" + root.kind

    CommonCard {
        anchors.fill: parent
        infoLabel: root.kind === "outboundModeV2" || root.kind === "networkSpeed" ? "" : root.page.text(root.headerKey)
        pressable: root.kind === "memoryInfo"
        onClicked: if (root.kind === "memoryInfo") root.cards.requestForceGc()

        Loader {
            width: parent.width
            height: root.height - (root.kind === "outboundModeV2" ? 0 : 48)
            sourceComponent: root.kind === "networkSpeed" ? speed
                           : root.kind === "trafficUsage" ? traffic
                           : root.kind === "outboundMode" || root.kind === "outboundModeV2" ? outbound
                           : root.kind === "tunButton" || root.kind === "vpnButton" || root.kind === "systemProxyButton" ? toggle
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
        : root.kind === "vpnButton" ? "vpn"
        : "networkDetection"

    Component {
        id: speed
        Column {
            padding: 16
            spacing: 8
            Row {
                spacing: 8
                Text { text: root.page.text("networkSpeed"); font: Theme.titleSmall; color: Theme.onSurface }
                Text { objectName: "speedText"; text: root.cards.speedText; font: Theme.bodySmall; color: Theme.alpha(Theme.onSurfaceVariant, 0.8) }
            }
            LineChart {
                width: root.width - 32
                height: root.height - 80
                points: root.cards.speedPoints
                color: Theme.primary
                duration: 0
            }
        }
    }

    Component {
        id: traffic
        Row {
            padding: 16
            spacing: 8
            DonutChart {
                width: Math.min(root.height - 90, root.width / 2)
                height: width
                values: [root.cards.totalUp, root.cards.totalDown]
                colors: [Theme.primaryContainer, Theme.secondaryContainer]
                duration: 300
                stroke: Theme.scaleSize(10)
            }
            Column {
                spacing: 8
                Text { text: "↑ " + root.cards.totalUpValue + " " + root.cards.totalUpUnit; font: Theme.bodySmall; color: Theme.onSurface }
                Text { text: "↓ " + root.cards.totalDownValue + " " + root.cards.totalDownUnit; font: Theme.bodySmall; color: Theme.onSurface }
            }
        }
    }

    Component {
        id: outbound
        Flow {
            padding: 12
            spacing: 8
            Repeater {
                model: ["rule", "global", "direct"]
                delegate: Button {
                    required property string modelData
                    text: root.page.text(modelData)
                    checkable: true
                    checked: root.cards.mode === modelData
                    onClicked: root.cards.changeMode(modelData)
                }
            }
        }
    }

    Component {
        id: toggle
        Row {
            leftPadding: 16
            spacing: 8
            Text { text: root.page.text("options"); font: Theme.titleSmall; color: Theme.onSurfaceVariant; anchors.verticalCenter: parent.verticalCenter }
            Switch {
                checked: root.kind === "tunButton" ? root.cards.tunEnabled
                       : root.kind === "vpnButton" ? root.cards.vpnEnabled : root.cards.systemProxy
                onToggled: root.kind === "tunButton" ? root.cards.setTunEnabled(checked)
                         : root.kind === "vpnButton" ? root.cards.setVpnEnabled(checked) : root.cards.setSystemProxy(checked)
            }
        }
    }

    Component {
        id: intranet
        Item {
            MorphingStarIndicator { visible: !root.cards.localIpKnown; x: 16; width: 20; height: 20; color: Theme.primary }
            Text {
                visible: root.cards.localIpKnown
                x: 16
                text: root.cards.localIp === "" ? root.page.text("noNetwork") : root.cards.localIp
                font: Theme.bodyMedium
                color: Theme.onSurfaceVariant
            }
        }
    }

    Component {
        id: memory
        Row {
            leftPadding: 16
            spacing: 8
            Text { text: root.cards.memoryValue; font: Theme.bodyMedium; color: Theme.onSurfaceVariant }
            Text { text: root.cards.memoryUnit; font: Theme.bodyMedium; color: Theme.onSurfaceVariant }
            Component.onCompleted: root.cards.startMemoryPolling()
            Component.onDestruction: root.cards.stopMemoryPolling()
        }
    }

    Component {
        id: detection
        Row {
            leftPadding: 16
            spacing: 8
            Text { visible: root.cards.hasIp; text: root.cards.countryFlagText; font.family: Theme.emojiFont; font.pixelSize: Theme.titleMedium.pixelSize }
            Text { visible: root.cards.hasIp; objectName: "publicIp"; text: root.cards.publicIp; font: Theme.bodyMedium; color: Theme.onSurfaceVariant }
            MorphingStarIndicator { visible: !root.cards.hasIp && root.cards.ipLoading; width: 20; height: 20; color: Theme.primary }
            Text { visible: !root.cards.hasIp && !root.cards.ipLoading; text: "timeout"; color: "#F44336"; font: Theme.bodyMedium }
        }
    }
}
