pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Main

// The proxies page's more menu: the style settings, and the providers while
// the core reports any. Both open views of their own files.
PopupMenuItems {
    id: root

    ProxiesViewModel {
        id: viewModel
    }

    property PopupMenuItem styleItem: PopupMenuItem {
        objectName: "styleEntry"
        label: L10n.text("settings", L10n.revision)
        icon: "\ue429"
        onPressed: viewModel.showSheet(Qt.createComponent(Qt.resolvedUrl("ProxiesStyleSheet.qml")))
    }
    property PopupMenuItem providersItem: PopupMenuItem {
        objectName: "providersEntry"
        label: L10n.text("providers", L10n.revision)
        icon: "\ue875"
        onPressed: viewModel.showResponsiveSheet(Qt.createComponent(Qt.resolvedUrl("ProvidersView.qml")))
    }
    items: viewModel.hasProviders ? [root.styleItem, root.providersItem] : [root.styleItem]
}
