pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// The tools page: the navigation pages the bar does not show, then the
// Settings section, then Other in developer mode. Every entry only opens
// another page.
CommonScaffold {
    id: root
    objectName: "ToolsPage"

    title: L10n.text("more", L10n.revision)

    ToolsPageModel { id: tools }

    Flickable {
        id: list
        objectName: "toolsList"
        anchors.fill: parent
        clip: true
        contentHeight: blocks.implicitHeight + 20
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: blocks
            width: list.width

            Repeater {
                model: tools.navigationItems
                delegate: ToolsCard {
                    required property var modelData
                    width: list.width
                    navigator: tools
                    navigation: true
                    entry: modelData.label
                    entryName: modelData.label + "Card"
                    subtitleKey: modelData.description
                    glyph: modelData.glyph
                }
            }

            ListHeader {
                objectName: "settingsHeader"
                width: list.width
                title: L10n.text("settings", L10n.revision)
            }
            Repeater {
                model: tools.settingsEntries
                delegate: ToolsCard {
                    required property var modelData
                    width: list.width
                    navigator: tools
                    entry: modelData.entry
                    entryName: modelData.entry + "Entry"
                    subtitleKey: modelData.entry + "Desc"
                    glyph: modelData.glyph
                }
            }

            // No entry, no header: with developer mode off no "Other" shows.
            ListHeader {
                objectName: "otherHeader"
                width: list.width
                visible: tools.developerMode
                title: L10n.text("other", L10n.revision)
            }
            Repeater {
                model: tools.developerMode ? 1 : 0
                delegate: ToolsCard {
                    width: list.width
                    navigator: tools
                    entry: "developer"
                    entryName: "developerEntry"
                    titleKey: "developerMode"
                    glyph: "\ue30d"
                }
            }
        }
    }
}
