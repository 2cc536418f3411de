import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// The tools page: the navigation pages the bar does not show, then the
// Settings section, then Other in developer mode. Every entry only opens
// another page. (No Bound pragma: the section's rows are components that a
// Loader makes.)
CommonScaffold {
    id: root
    objectName: "ToolsPage"

    title: tools.text("more", tools.revision)

    ToolsPageModel { id: tools }

    ListView {
        id: list
        objectName: "toolsList"
        anchors.fill: parent
        clip: true
        bottomMargin: 20
        model: ObjectModel {
            Column {
                objectName: "moreTools"
                width: list.width
                Repeater {
                    model: tools.navigationItems
                    delegate: Item {
                        id: slot
                        required property var modelData
                        width: list.width
                        implicitHeight: card.height + 12
                        CommonCard {
                            id: card
                            x: 16
                            y: 6
                            width: slot.width - 32
                            height: entry.implicitHeight
                            type: CommonCard.Type.Filled
                            ListItem {
                                id: entry
                                objectName: slot.modelData.label + "Card"
                                width: card.width
                                leadingComponent: Component { RowIcon { glyph: slot.modelData.glyph } }
                                title: tools.text(slot.modelData.label, tools.revision)
                                subtitle: slot.modelData.description.length > 0
                                          ? tools.text(slot.modelData.description, tools.revision) : ""
                                onTapped: tools.openNavigationPage(slot.modelData.label)
                            }
                        }
                    }
                }
            }
            SectionItems {
                objectName: "settingsSection"
                width: list.width
                header: tools.text("settings", tools.revision)
                items: [themeEntry, backupEntry, hotkeyEntry, basicEntry, advancedEntry, applicationEntry]
            }
            SectionItems {
                objectName: "otherSection"
                width: list.width
                header: tools.text("other", tools.revision)
                items: tools.developerMode ? [developerEntry] : []
            }
        }
    }

    Component {
        id: themeEntry
        ToolsEntry { objectName: "themeEntry"; navigator: tools; entry: "theme"; glyph: "\ue41d"; describe: true }
    }
    Component {
        id: backupEntry
        ToolsEntry { objectName: "backupAndRestoreEntry"; navigator: tools; entry: "backupAndRestore"; glyph: "\ue627"; describe: true }
    }
    Component {
        id: hotkeyEntry
        ToolsEntry { objectName: "hotkeyManagementEntry"; navigator: tools; entry: "hotkeyManagement"; glyph: "\ue312"; describe: true }
    }
    Component {
        id: basicEntry
        ToolsEntry { objectName: "basicConfigEntry"; navigator: tools; entry: "basicConfig"; glyph: "\ue3c9"; describe: true }
    }
    Component {
        id: advancedEntry
        ToolsEntry { objectName: "advancedConfigEntry"; navigator: tools; entry: "advancedConfig"; glyph: "\ue869"; describe: true }
    }
    Component {
        id: applicationEntry
        ToolsEntry { objectName: "applicationEntry"; navigator: tools; entry: "application"; glyph: "\ue8b8"; describe: true }
    }
    Component {
        id: developerEntry
        ToolsEntry { objectName: "developerEntry"; navigator: tools; entry: "developer"; titleKey: "developerMode"; glyph: "\ue30d" }
    }
}
