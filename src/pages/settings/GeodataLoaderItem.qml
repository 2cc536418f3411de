pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// The geodata loader: low memory or standard. A tap on the row toggles as the switch does.
ListItem {
    id: root

    leadingGlyph: "\ue322"
    title: L10n.text("geodataLoader", L10n.revision)
    subtitle: L10n.text("geodataLoaderDesc", L10n.revision)
    delegateKind: ListItem.Delegate.Switch
    value: settings.geodataLoader
    leftPadding: 16
    rightPadding: 8
    onToggled: (next) => { settings.geodataLoader = next }

    BasicConfigModel { id: settings }
}
