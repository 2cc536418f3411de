pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// An entry of a settings menu: its glyph, its title and (when `describe`)
// the title key's "Desc" text, both following the language; a tap opens the
// entry's page.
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
    // The entry is a navigation label whose shell page opens.
    property bool navigation: false

    leftPadding: 16
    rightPadding: 16
    leadingGlyph: root.glyph
    title: root.fixedTitle.length > 0 ? root.fixedTitle : L10n.text(root.titleKey, L10n.revision)
    subtitle: root.subtitleKey.length > 0 ? L10n.text(root.subtitleKey, L10n.revision) : ""
    onTapped: root.navigation ? root.navigator.openNavigationPage(root.entry) : root.navigator.open(root.entry)
}
