pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components
import Vantorel.Pages.Main

// The core's open connections, asked for every second while shown; search,
// close one or all, and the details of each.
CommonPopScope {
    id: root

    objectName: "connectionsPage"
    readonly property ConnectionsViewModel model: connections

    // Set by the overlay route that shows the page.
    property OverlayRoute route: null

    interceptPop: true
    onPopIntercepted: connections.leave(root)

    ConnectionsViewModel {
        id: connections
        active: root.visible
    }

    PageScaffold {
        anchors.fill: parent
        title: L10n.text("connections", L10n.revision)
        hasOnBack: true
        onBack: connections.leave(root)

        actions: [
            AppBarIconButton {
                objectName: "searchToggle"
                iconText: connections.searching ? "\ue5cd" : "\ue8b6"
                onClicked: connections.toggleSearch()
            },
            AppBarIconButton {
                objectName: "closeAll"
                iconText: "\ue16c"
                onClicked: connections.closeAllConnections()
            }
        ]

        Column {
            anchors.fill: parent

            TrackerSearchField {
                width: parent.width
                height: visible ? implicitHeight : 0
                visible: connections.searching
                text: connections.searchText
                hint: L10n.text("search", L10n.revision)
                onEdited: text => connections.setTrackerQuery(text)
            }
            Item {
                width: parent.width
                height: parent.height - y

                ListView {
                    id: list
                    objectName: "trackerList"
                    anchors.fill: parent
                    visible: !connections.empty
                    clip: true
                    model: connections.rows
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: CommonScrollbar {}
                    delegate: TrackerInfoItem {
                        width: list.width
                        closable: true
                        onDetailsRequested: row => connections.openDetails(row, Qt.createComponent(Qt.resolvedUrl("ConnectionDetailView.qml")))
                        onChainClicked: name => connections.appendSearchKeyword(name)
                        onCloseRequested: id => connections.closeOneConnection(id)
                    }
                }
                EmptyStateView {
                    objectName: "emptyState"
                    anchors.fill: parent
                    visible: connections.empty
                    text: connections.emptyText
                    picture: EmptyPicture.Kind.Connection
                }
            }
        }
    }
}
