pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components
import Vantorel.Pages.Panel

// The More tab: support, tickets, the website, the settings pages and About;
// the three openings its creator gives it arrive as signals.
Item {
    id: root
    objectName: "PanelMorePage"

    readonly property PanelMoreModel model: more
    signal openPreferences()
    signal openBasicSettings()
    signal openTickets()

    PanelMoreModel {
        id: more
    }
    PanelMoreNavigator {
        id: navigator
    }

    Column {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 24
        anchors.topMargin: 16
        spacing: 4

        Text {
            objectName: "moreTitle"
            text: L10n.text("panelMore", L10n.revision)
            font.pixelSize: Theme.headlineMedium.pixelSize
            font.bold: true
            color: Theme.onSurface
        }
        Text {
            width: parent.width
            text: L10n.text("panelSupportTeamDesc", L10n.revision)
            wrapMode: Text.Wrap
            font.pixelSize: Theme.bodyProminent.pixelSize
            color: Theme.onSurfaceVariant
        }
    }

    Flickable {
        id: scroller
        anchors.top: header.bottom
        anchors.topMargin: 16
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        contentWidth: width
        contentHeight: body.height + 24
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: CommonScrollbar {}

        Column {
            id: body
            x: 24
            width: scroller.width - 48
            spacing: 12

            PanelActionButton {
                objectName: "contactSupportButton"
                width: parent.width
                glyph: "\ue311"
                text: L10n.text("panelContactSupport", L10n.revision)
                onClicked: more.contactSupport()
            }
            PanelActionButton {
                objectName: "ticketsButton"
                width: parent.width
                glyph: "\uf0e2"
                tint: "#8B5CF6"
                text: L10n.text("panelTicketCenter", L10n.revision)
                onClicked: root.openTickets()
            }

            Rectangle {
                id: card
                objectName: "menuCard"
                width: parent.width
                height: tiles.height
                radius: 24
                color: Theme.surfaceContainerLow
                border.width: 1.5
                border.color: Theme.outlineVariant

                Column {
                    id: tiles
                    width: parent.width

                    PanelMenuTile {
                        objectName: "websiteTile"
                        width: parent.width
                        glyph: "\ue894"
                        title: L10n.text("panelOfficialWebsite", L10n.revision)
                        onTapped: more.openWebsite()
                    }
                    MenuDivider {}
                    PanelMenuTile {
                        objectName: "preferencesTile"
                        width: parent.width
                        glyph: "\ue8b8"
                        title: L10n.text("panelPreferences", L10n.revision)
                        subtitle: L10n.text("panelPreferencesSubtitle", L10n.revision)
                        onTapped: root.openPreferences()
                    }
                    MenuDivider {}
                    PanelMenuTile {
                        objectName: "basicSettingsTile"
                        width: parent.width
                        glyph: "\ue429"
                        title: L10n.text("panelBasicSettings", L10n.revision)
                        subtitle: L10n.text("panelBasicSettingsSubtitle", L10n.revision)
                        onTapped: root.openBasicSettings()
                    }
                    MenuDivider {}
                    PanelMenuTile {
                        objectName: "advancedConfigTile"
                        width: parent.width
                        glyph: "\uf184"
                        title: L10n.text("advancedConfig", L10n.revision)
                        subtitle: L10n.text("advancedConfigDesc", L10n.revision)
                        onTapped: navigator.openAdvancedConfig()
                    }
                    MenuDivider {}
                    PanelMenuTile {
                        objectName: "aboutTile"
                        width: parent.width
                        glyph: "\ue88e"
                        title: L10n.text("panelAboutUs", L10n.revision)
                        subtitle: more.versionText
                        onTapped: navigator.openAbout()
                    }
                }
            }
        }
    }

    component MenuDivider: Rectangle {
        x: 72
        width: parent ? parent.width - 72 - 24 : 0
        height: 1
        color: Theme.outlineVariant
    }
}
