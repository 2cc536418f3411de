pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vantorel.Components
import Vantorel.Pages.Settings

// The user's own exit proxies: the switch, the notice, one tile per entry
// (or the empty view) and the add button; a spinner until the stored
// settings are read.
CommonPopScope {
    id: root
    objectName: "LandingProxyPage"

    interceptPop: true
    onPopIntercepted: pages.leave(root)
    // The page fills what holds it: a size of its own read from its children,
    // which follow its width, went round in a loop.
    implicitWidth: 0
    implicitHeight: 0

    SettingsPages { id: pages }
    LandingProxyModel { id: landing }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    PanelHeaderRow {
        id: header
        width: parent.width
        title: L10n.text("landingProxy", L10n.revision)
        onBack: pages.leave(root)
    }

    BusyIndicator {
        objectName: "loadingIndicator"
        anchors.centerIn: list
        running: !landing.loaded
        visible: !landing.loaded
    }

    Text {
        objectName: "readFailedText"
        anchors.top: header.bottom
        anchors.topMargin: 32
        x: 24
        width: parent.width - 48
        visible: landing.readFailed
        text: L10n.text("landingReadFailed", L10n.revision)
        font: Theme.bodyLarge
        color: Theme.error
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }

    Flickable {
        id: list
        objectName: "landingList"
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        visible: landing.loaded && !landing.readFailed
        contentHeight: body.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: body
            x: 16
            y: 8
            width: list.width - 32
            spacing: 12

            CommonCard {
                id: switchCard
                width: body.width
                type: CommonCard.Type.Filled
                pressable: false
                ListItem {
                    objectName: "landingSwitch"
                    width: switchCard.width
                    title: L10n.text("landingEnable", L10n.revision)
                    subtitle: L10n.text("landingEnableDesc", L10n.revision)
                    delegateKind: ListItem.Delegate.Switch
                    value: landing.enabled
                    leftPadding: 16
                    rightPadding: 8
                    onToggled: (next) => landing.setSwitch(next)
                }
            }

            Rectangle {
                width: body.width
                height: notice.implicitHeight + 28
                radius: 16
                color: Theme.alpha(Theme.tertiary, 0.1)
                Text {
                    id: noticeIcon
                    x: 14
                    y: 14
                    text: "info"
                    font.family: Theme.iconFont
                    font.pixelSize: 20 * Theme.sizeScale
                    color: Theme.tertiary
                }
                Column {
                    id: notice
                    anchors.left: noticeIcon.right
                    anchors.leftMargin: 10
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    y: 14
                    spacing: 4
                    Text {
                        width: parent.width
                        text: L10n.text("landingNodeTypeTitle", L10n.revision)
                        font: Theme.titleSmall
                        color: Theme.onSurface
                        wrapMode: Text.Wrap
                    }
                    Text {
                        width: parent.width
                        text: L10n.text("landingNodeTypeBody", L10n.revision)
                        font: Theme.bodySmall
                        color: Theme.onSurfaceVariant
                        wrapMode: Text.Wrap
                    }
                }
            }

            Repeater {
                model: landing.entries
                delegate: LandingProxyTile {
                    required property var modelData
                    objectName: "landingTile_" + index
                    width: body.width
                    page: landing
                    title: modelData.title
                    address: modelData.address
                    typeLabel: modelData.typeLabel
                    isActive: modelData.checked
                    highlighted: modelData.highlighted
                }
            }

            Column {
                objectName: "landingEmpty"
                width: body.width
                visible: landing.entries.length === 0
                topPadding: 24
                bottomPadding: 24
                spacing: 6
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "dns"
                    font.family: Theme.iconFont
                    font.pixelSize: 48 * Theme.sizeScale
                    color: Theme.onSurfaceVariant
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: L10n.text("landingEmpty", L10n.revision)
                    font: Theme.titleMedium
                    color: Theme.onSurface
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: L10n.text("landingEmptyDesc", L10n.revision)
                    font: Theme.bodySmall
                    color: Theme.onSurfaceVariant
                    wrapMode: Text.Wrap
                }
            }

            AbstractButton {
                id: addButton
                objectName: "landingAddButton"
                width: body.width
                implicitHeight: 52
                onClicked: landing.add()
                background: Rectangle {
                    radius: 16
                    color: addButton.down ? Theme.alpha(Theme.primary, 0.08) : "transparent"
                    border.width: 1.5
                    border.color: Theme.outline
                }
                contentItem: Item {
                    Row {
                        anchors.centerIn: parent
                        spacing: 8
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "add"
                            font.family: Theme.iconFont
                            font.pixelSize: 20 * Theme.sizeScale
                            color: Theme.primary
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: L10n.text("landingAdd", L10n.revision)
                            font: Theme.labelLarge
                            color: Theme.primary
                        }
                    }
                }
            }
        }
    }
}
