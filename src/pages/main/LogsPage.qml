pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vantorel.Components
import Vantorel.Pages.Main

// The in-app log, newest at the top: search and level keywords filter it;
// it follows new entries until the user scrolls; the export saves all of it.
CommonScaffold {
    id: root

    objectName: "logsPage"
    readonly property LogsViewModel model: logs

    title: L10n.text("logs", L10n.revision)
    searchable: true
    scrollTarget: list
    onSearch: query => logs.setQuery(query)
    onKeywordsUpdated: keywords => logs.setKeywords(keywords)

    LogsViewModel { id: logs }

    actions: [
        AppBarIconButton {
            objectName: "exportButton"
            iconText: "\ue161"
            onClicked: logs.exportLogs()
        }
    ]

    ListView {
        id: list
        objectName: "logList"
        anchors.fill: parent
        visible: !logs.empty
        clip: true
        model: logs.entries
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: CommonScrollbar {}
        delegate: LogItem {
            width: list.width
            onAddKeyword: keyword => root.state.addKeyword(keyword)
        }
    }

    ScrollToEndBox {
        flickable: list
        reversed: true
        autoScrollToEnd: logs.autoScrollToEnd
        itemsRevision: logs.shownRevision
        onUserScrolled: logs.stopAutoScrollToEnd()
    }

    EmptyStateView {
        objectName: "emptyState"
        anchors.fill: parent
        visible: logs.empty
        text: logs.emptyText
        picture: EmptyPicture.Kind.Log
    }

    // In the body: the scaffold's floating slot cannot take a bound component.
    ScrollFollowButton {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        following: logs.autoScrollToEnd
        onToggled: logs.toggleAutoScrollToEnd()
    }
}
