pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vantorel.Components
import Vantorel.Pages.Main

// The tab layout: a scrollable row with one tab per shown group and, below
// it, the groups' grids side by side. When the row overflows, a button at
// its end opens the sheet of all groups.
Item {
    id: root

    required property ProxiesViewModel page
    // The grid of the current group, for locate and the delay test.
    readonly property ProxyGroupGrid currentGrid: body.currentItem as ProxyGroupGrid
    readonly property bool overflow: tabRow.contentWidth > tabRow.width

    function locate() {
        const grid = root.currentGrid;
        if (!grid)
            return;
        const target = root.page.locateInTab(grid.maxExtent);
        if (target >= 0)
            grid.scrollTo(target);
    }

    EmptyStateView {
        objectName: "emptyState"
        anchors.fill: parent
        visible: root.page.empty
        picture: EmptyPicture.Kind.Proxy
        text: L10n.format("nullTip", [L10n.text("proxies", L10n.revision)], L10n.revision)
    }

    ListView {
        id: tabRow
        objectName: "tabRow"
        visible: !root.page.empty
        width: parent.width
        height: 48
        orientation: ListView.Horizontal
        leftMargin: 16
        rightMargin: root.overflow ? 32 : 16
        spacing: 4
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: root.page.groupNames
        currentIndex: root.page.currentIndex
        highlightMoveDuration: 300
        highlightRangeMode: ListView.ApplyRange
        preferredHighlightBegin: 48
        preferredHighlightEnd: tabRow.width - 48
        delegate: AbstractButton {
            id: tab
            required property string modelData
            required property int index
            readonly property bool current: tab.index === root.page.currentIndex
            objectName: "tab:" + tab.modelData
            height: tabRow.height
            padding: 12
            contentItem: Text {
                textFormat: Text.PlainText
                text: tab.modelData
                font: Theme.titleSmall
                color: tab.current ? Theme.primary : Theme.onSurfaceVariant
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                color: "transparent"
                Rectangle {
                    anchors.bottom: parent.bottom
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: parent.width - 16
                    height: 3
                    radius: 1.5
                    visible: tab.current
                    color: Theme.primary
                }
            }
            onClicked: root.page.setCurrentGroup(tab.modelData)
        }
    }

    Rectangle {
        // The fade into the surface under the overflow button.
        visible: root.overflow && !root.page.empty
        anchors.right: parent.right
        width: 56
        height: tabRow.height
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: Theme.alpha(Theme.surface, 0) }
            GradientStop { position: 0.4; color: Theme.surface }
        }
        AppBarIconButton {
            objectName: "groupSheetButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            iconText: root.page.mobile ? "\ue5cf" : "\ue5cc"
            // Its own file: the sheet is made in the overlay layer's context.
            onClicked: root.page.showSheet(Qt.createComponent(Qt.resolvedUrl("ProxyGroupSheet.qml")))
        }
    }

    ListView {
        id: body
        objectName: "tabBody"
        visible: !root.page.empty
        anchors.top: tabRow.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: 300
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        // Without a width every page would fit and be made at once.
        model: body.width > 0 ? root.page.groupNames : []
        currentIndex: root.page.currentIndex
        // The current group follows the page the user swiped to, after the
        // frame; a list that changed under it (a search) chooses nothing.
        onMovementEnded: followLater.restart()
        delegate: ProxyGroupGrid {
            id: grid
            required property string modelData
            required property int index
            width: body.width
            height: body.height
            page: root.page
            groupName: grid.modelData
            cards: root.page.cardsModel(grid.index)
        }
    }

    Timer {
        id: followLater
        interval: 0
        onTriggered: root.followSwipe()
    }
    function followSwipe() {
        if (body.currentIndex >= 0 && body.currentIndex < root.page.groupNames.length)
            root.page.setCurrentGroup(root.page.groupNames[body.currentIndex]);
    }
}
