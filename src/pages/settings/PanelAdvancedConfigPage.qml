pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// The account layer's advanced configuration: one entry, the landing proxy.
CommonPopScope {
    id: root
    objectName: "PanelAdvancedConfigPage"

    interceptPop: true
    onPopIntercepted: pages.leave(root)

    SettingsPages { id: pages }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    Column {
        anchors.fill: parent

        PanelHeaderRow {
            width: parent.width
            title: L10n.text("advancedConfig", L10n.revision)
            onBack: pages.leave(root)
        }

        CommonCard {
            id: entry
            objectName: "landingProxyEntry"
            x: 16
            width: parent.width - 32
            height: 72
            type: CommonCard.Type.Filled
            onClicked: pages.open("landingProxy")

            Item {
                width: entry.width
                height: entry.height

                Rectangle {
                    id: iconBox
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: 40
                    height: 40
                    radius: 12
                    color: Theme.primaryContainer
                    Text {
                        anchors.centerIn: parent
                        text: "route"
                        font.family: Theme.iconFont
                        font.pixelSize: 22 * Theme.sizeScale
                        color: Theme.onPrimaryContainer
                    }
                }
                Column {
                    anchors.left: iconBox.right
                    anchors.leftMargin: 14
                    anchors.right: chevron.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        width: parent.width
                        text: L10n.text("landingProxy", L10n.revision)
                        font: Theme.titleMedium
                        color: Theme.onSurface
                        elide: Text.ElideRight
                    }
                    Text {
                        width: parent.width
                        text: L10n.text("landingProxyDesc", L10n.revision)
                        font: Theme.bodySmall
                        color: Theme.onSurfaceVariant
                        elide: Text.ElideRight
                    }
                }
                Text {
                    id: chevron
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: "chevron_right"
                    font.family: Theme.iconFont
                    font.pixelSize: 24 * Theme.sizeScale
                    color: Theme.onSurfaceVariant
                }
            }
        }
    }
}
