pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vantorel.Components
import Vantorel.Pages.Main

// The TUN, VPN and system proxy cards: a switch, and the options sheet on a click.
DashboardCardFrame {
    id: card

    title: card.kind === "vpnButton" ? "VPN" : L10n.text(card.kind === "tunButton" ? "tun" : "systemProxy", L10n.revision)
    titleIcon: card.kind === "systemProxyButton" ? "\ue043" : "\uf22b"
    onClicked: card.page.openSheet(card.kind)

    Item {
        id: toggleBox
        width: card.width
        height: card.height
        InfoHeader {
            id: toggleHeader
            width: toggleBox.width
            label: card.title
            icon: card.titleIcon
            bottomPaddingOverride: 0
        }
        Item {
            x: card.cardPadding
            y: toggleHeader.height + 8
            width: toggleBox.width - 2 * card.cardPadding
            height: toggleBox.height - toggleHeader.height - 16
            Text {
                anchors.left: parent.left
                anchors.right: toggleSwitch.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: L10n.text("options", L10n.revision)
                font.pixelSize: Theme.titleSmall.pixelSize - 2
                font.weight: Theme.titleSmall.weight
                color: card.softText
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Switch {
                id: toggleSwitch
                objectName: "switch-" + card.kind
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                padding: card.kind === "systemProxyButton" ? 0 : 4
                checked: card.kind === "tunButton" ? card.cards.tunEnabled
                       : card.kind === "vpnButton" ? card.cards.vpnEnabled : card.cards.systemProxy
                onToggled: card.kind === "tunButton" ? card.cards.setTunEnabled(toggleSwitch.checked)
                         : card.kind === "vpnButton" ? card.cards.setVpnEnabled(toggleSwitch.checked)
                         : card.cards.setSystemProxy(toggleSwitch.checked)
            }
        }
    }
}
