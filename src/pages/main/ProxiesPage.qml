pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Main

// The proxies page: the current profile's groups as tabs of card grids or as
// one list of foldable groups, with search, locate, delay tests and the menu
// of the style sheet and the providers view.
CommonScaffold {
    id: root
    objectName: "ProxiesPage"

    readonly property ProxiesViewModel page: viewModel
    // The sheets of the style settings and the providers, made on first use.

    function applyTextHeights() {
        viewModel.setTextHeights(Theme.titleMediumHeight, Theme.bodyMediumHeight,
            Theme.measureText("X", Theme.bodySmall).height, Theme.measureText("X", Theme.labelSmall).height);
    }
    title: L10n.text("proxies", L10n.revision)
    isLoading: viewModel.loading
    searchable: true
    onSearch: query => viewModel.query = query
    scrollTarget: (body.item as ProxiesListView)?.flickable ?? (body.item as ProxiesTabView)?.currentGrid ?? null
    Component.onCompleted: root.applyTextHeights()

    ProxiesViewModel {
        id: viewModel
        contentWidth: root.width - 32
        onOnPageChanged: {
            if (!viewModel.onPage)
                root.state.closeAppBarSearch();
        }
    }
    Connections {
        target: Theme
        function onTextScaleChanged() {
            root.applyTextHeights();
        }
    }

    actions: [
        AppBarIconButton {
            objectName: "appBarLocate"
            visible: !viewModel.isList
            iconText: "\ue39e"
            onClicked: (body.item as ProxiesTabView)?.locate()
        },
        CommonPopupBox {
            id: more
            objectName: "moreMenu"
            // Its own file: the popup is made in the overlay layer's context.
            popup: Qt.createComponent(Qt.resolvedUrl("ProxiesMoreMenu.qml"))
            AppBarIconButton {
                objectName: "moreButton"
                iconText: "\ue5d4"
                onClicked: more.open(Qt.point(0, 0))
            }
        }
    ]

    // Each layout from its file with the view model given at creation (Qt 6.4's
    // Loader cannot make this file's bound inline components).
    Loader {
        id: body
        objectName: "proxiesBody"
        readonly property bool list: viewModel.isList
        function load() {
            body.setSource(body.list ? "ProxiesListView.qml" : "ProxiesTabView.qml", { page: viewModel });
        }
        anchors.fill: parent
        onListChanged: body.load()
        Component.onCompleted: body.load()
    }

    // The floating delay test of the tab layout; while the body scrolls
    // towards its end it folds to its icon, as the scaffold's floating buttons do.
    DelayTestButton {
        id: delayButton
        objectName: "delayTestButton"
        visible: !viewModel.isList && !viewModel.empty
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        label: L10n.text("delayTest", L10n.revision)
        onRun: viewModel.testCurrentGroup()
        Connections {
            target: viewModel
            function onCurrentGroupTestFinished() {
                delayButton.finished();
            }
        }
    }
}
