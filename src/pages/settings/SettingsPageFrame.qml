pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// The frame of a settings page opened from a menu: the page scaffold with a
// back arrow that closes the page, as Escape and the system back do. The
// title follows the language unless it is a fixed text.
CommonPopScope {
    id: root

    property OverlayRoute route: null
    property string titleKey: ""
    // A title that is never translated ("DNS").
    property string fixedTitle: ""
    property alias actions: scaffold.actions
    // The busy overlay over the whole page.
    property alias loading: scaffold.isLoading
    default property alias body: scaffold.body
    readonly property SettingsPages pages: pages

    interceptPop: true
    onPopIntercepted: pages.leave(root)

    SettingsPages { id: pages }

    PageScaffold {
        id: scaffold
        anchors.fill: parent
        title: root.fixedTitle.length > 0 ? root.fixedTitle : L10n.text(root.titleKey, L10n.revision)
        hasOnBack: true
        onBack: pages.leave(root)
    }
}
