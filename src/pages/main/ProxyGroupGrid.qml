pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vantorel.Components
import Vantorel.Pages.Main

// One group's cards in the tab layout: `columns` per row, 8 between rows and
// columns, each row a card high. The scroll position is kept per profile and
// group while the process runs.
GridView {
    id: root

    required property ProxiesViewModel page
    required property string groupName
    required property ProxyCardsModel cards
    readonly property string storageKey: root.page.tabListKey(root.groupName)
    // The scroll position as the locate arithmetic counts it (the top padding included).
    readonly property real maxExtent: Math.max(0, root.contentHeight + root.topMargin + root.bottomMargin - root.height)

    function scrollTo(position: real) {
        locateAnimation.stop();
        locateAnimation.to = position - root.topMargin;
        locateAnimation.start();
    }

    objectName: "groupGrid:" + root.groupName
    clip: true
    topMargin: 16
    bottomMargin: 16
    leftMargin: 16
    cellWidth: Math.max(1, (root.width - 24) / Math.max(1, root.page.columns))
    cellHeight: root.page.cardHeight + 8
    boundsBehavior: Flickable.StopAtBounds
    reuseItems: true
    model: root.cards
    ScrollBar.vertical: CommonScrollbar {}

    Component.onCompleted: {
        const stored = root.page.storedPosition(root.storageKey);
        if (stored > 0)
            root.contentY = Math.min(stored, root.maxExtent) - root.topMargin;
    }
    onMovementEnded: root.page.storePosition(root.storageKey, root.contentY + root.topMargin)

    NumberAnimation {
        id: locateAnimation
        objectName: "locateAnimation"
        target: root
        property: "contentY"
        duration: 300
        easing.type: Easing.Bezier
        easing.bezierCurve: [0.42, 0.0, 1.0, 1.0, 1.0, 1.0]
        onFinished: root.page.storePosition(root.storageKey, root.contentY + root.topMargin)
    }

    delegate: Item {
        id: cell
        required property string name
        required property string type
        required property string desc
        required property int delayKind
        required property string delayText
        required property bool selected
        required property bool pinned
        width: root.cellWidth
        height: root.cellHeight

        ProxyCard {
            width: cell.width - 8
            height: root.page.cardHeight
            page: root.page
            groupName: root.groupName
            cardType: root.page.cardType
            name: cell.name
            type: cell.type
            desc: cell.desc
            delayKind: cell.delayKind
            delayText: cell.delayText
            selected: cell.selected
            pinned: cell.pinned
        }
    }
}
