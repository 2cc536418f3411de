import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// The geodata loader: low memory or standard. A tap on the row toggles as the switch does.
// (No Bound pragma: the leading glyph is a component that a Loader makes.)
ListItem {
    id: root

    leadingComponent: Component { RowIcon { glyph: "\ue322" } }
    title: settings.text("geodataLoader", settings.revision)
    subtitle: settings.text("geodataLoaderDesc", settings.revision)
    delegateKind: ListItem.Delegate.Switch
    value: settings.geodataLoader
    leftPadding: 16
    rightPadding: 8
    onToggled: (next) => { settings.geodataLoader = next }

    BasicConfigModel { id: settings }
}
