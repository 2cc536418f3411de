pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// The User-Agent of the core's requests; "Default" leaves it to the core.
ListItem {
    id: root

    leadingGlyph: "\ue30a"
    title: "UA"
    subtitle: settings.globalUa.length > 0 ? settings.globalUa : L10n.text("defaultText", L10n.revision)
    leftPadding: 16
    rightPadding: 16
    onTapped: settings.chooseUa()

    BasicConfigModel { id: settings }
}
