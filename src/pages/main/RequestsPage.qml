pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components
import Vantorel.Pages.Main

// The requests the core reported, newest at the top; the list follows new
// ones until the user scrolls; search and details as on the connections page.
CommonPopScope {
    id: root

    objectName: "requestsPage"
    readonly property RequestsViewModel model: requests

    // Set by the overlay route that shows the page.
    property OverlayRoute route: null

    interceptPop: true
    onPopIntercepted: requests.leave(root)

    RequestsViewModel { id: requests }

    PageScaffold {
        anchors.fill: parent
        title: L10n.text("requests", L10n.revision)
        hasOnBack: true
        onBack: requests.leave(root)

        actions: [
            AppBarIconButton {
                objectName: "searchToggle"
                iconText: requests.searching ? "\ue5cd" : "\ue8b6"
                onClicked: requests.toggleSearch()
            }
        ]

        Column {
            anchors.fill: parent

            TrackerSearchField {
                width: parent.width
                height: visible ? implicitHeight : 0
                visible: requests.searching
                text: requests.searchText
                hint: L10n.text("search", L10n.revision)
                onEdited: text => requests.setTrackerQuery(text)
            }
            Item {
                width: parent.width
                height: parent.height - y

                ListView {
                    id: list
                    objectName: "trackerList"
                    anchors.fill: parent
                    visible: !requests.empty
                    clip: true
                    model: requests.rows
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: CommonScrollbar {}
                    delegate: TrackerInfoItem {
                        width: list.width
                        onDetailsRequested: row => requests.openDetails(row, Qt.createComponent(Qt.resolvedUrl("ConnectionDetailView.qml")))
                        onChainClicked: name => requests.appendSearchKeyword(name)
                    }
                }
                ScrollToEndBox {
                    flickable: list
                    reversed: true
                    autoScrollToEnd: requests.autoScrollToEnd
                    itemsRevision: requests.shownRevision
                    onUserScrolled: requests.stopAutoScrollToEnd()
                }
                EmptyStateView {
                    objectName: "emptyState"
                    anchors.fill: parent
                    visible: requests.empty
                    text: requests.emptyText
                    picture: EmptyPicture.Kind.Data
                }
                ScrollFollowButton {
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 16
                    following: requests.autoScrollToEnd
                    onToggled: requests.toggleAutoScrollToEnd()
                }
            }
        }
    }
}
