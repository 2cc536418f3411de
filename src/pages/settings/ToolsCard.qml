pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// An entry of the tools page in its own filled card, 16 in from the sides
// with 6 above and below.
Item {
    id: root

    required property SettingsPages navigator
    required property string entry
    property string titleKey: root.entry
    property string subtitleKey: ""
    property string glyph: ""
    property bool navigation: false
    property string entryName: ""

    implicitHeight: card.height + 12

    CommonCard {
        id: card
        x: 16
        y: 6
        width: root.width - 32
        height: row.implicitHeight
        type: CommonCard.Type.Filled
        radius: 20

        ToolsEntry {
            id: row
            objectName: root.entryName
            width: card.width
            navigator: root.navigator
            entry: root.entry
            titleKey: root.titleKey
            subtitleKey: root.subtitleKey
            glyph: root.glyph
            navigation: root.navigation
        }
    }
}
