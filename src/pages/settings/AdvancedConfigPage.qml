pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Pages.Settings

// The menu of the deeper configuration pages.
SettingsPageFrame {
    id: root
    objectName: "AdvancedConfigPage"

    titleKey: "advancedConfig"

    ListView {
        id: list
        anchors.fill: parent
        clip: true
        bottomMargin: 16
        model: ObjectModel {
            ToolsEntry {
                objectName: "networkEntry"; width: list.width; navigator: root.pages
                entry: "network"; glyph: "\ue0da"; describe: true
            }
            ToolsEntry {
                objectName: "dnsEntry"; width: list.width; navigator: root.pages
                entry: "dns"; fixedTitle: "DNS"; subtitleKey: "dnsDesc"; glyph: "\ue875"
            }
            ToolsEntry {
                objectName: "addedRulesEntry"; width: list.width; navigator: root.pages
                entry: "addedRules"; subtitleKey: "controlGlobalAddedRules"; glyph: "\ue02f"
            }
            ToolsEntry {
                objectName: "scriptEntry"; width: list.width; navigator: root.pages
                entry: "script"; subtitleKey: "overrideScript"; glyph: "\ue80e"
            }
        }
    }
}
