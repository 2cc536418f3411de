import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// An entry of a settings menu: its glyph, its title and (when `describe`)
// the title key's "Desc" text, both following the language; a tap opens the
// entry's page.
// (No Bound pragma: the leading glyph is a component that a Loader makes.)
ListItem {
    id: root

    required property SettingsPages navigator
    required property string entry
    property string titleKey: root.entry
    property string glyph: ""
    property bool describe: false
    // Keys of their own where the subtitle is not the title key's "Desc" text.
    property string subtitleKey: root.describe ? root.titleKey + "Desc" : ""
    // A title that is never translated ("DNS").
    property string fixedTitle: ""

    leftPadding: 16
    rightPadding: 16
    leadingComponent: Component { RowIcon { glyph: root.glyph } }
    title: root.fixedTitle.length > 0 ? root.fixedTitle : root.navigator.text(root.titleKey, root.navigator.revision)
    subtitle: root.subtitleKey.length > 0 ? root.navigator.text(root.subtitleKey, root.navigator.revision) : ""
    onTapped: root.navigator.open(root.entry)
}
