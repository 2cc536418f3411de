pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vantorel.Components
import Vantorel.Pages.Main

// The list layout: every shown group's header, and the rows of cards of the
// unfolded groups, in one scrolling list with 16 of padding; the header of
// the group at the top stays drawn over the list.
Item {
    id: root

    required property ProxiesViewModel page
    readonly property real padding: 16
    // The scroll position as the page's arithmetic counts it (0 at the top).
    readonly property real pixels: flick.contentY
    readonly property real maxExtent: Math.max(0, flick.contentHeight - flick.height)
    readonly property Flickable flickable: flick

    function fold(name: string) {
        const target = root.page.toggleFold(name, flick.contentY, flick.height, root.maxExtent);
        flick.contentY = Math.max(0, Math.min(target, root.maxExtent));
        stickyLater.restart();
    }
    function locate(name: string) {
        const target = root.page.locateInList(name, root.maxExtent);
        if (target < 0)
            return;
        locateAnimation.stop();
        locateAnimation.to = target;
        locateAnimation.start();
    }
    function updateSticky() {
        root.page.updateStickyHeader(flick.contentY);
    }

    EmptyStateView {
        objectName: "emptyState"
        anchors.fill: parent
        visible: root.page.empty
        picture: EmptyPicture.Kind.Proxy
        text: L10n.format("nullTip", [L10n.text("proxies", L10n.revision)], L10n.revision)
    }

    Flickable {
        id: flick
        objectName: "proxiesList"
        anchors.fill: parent
        visible: !root.page.empty
        clip: true
        contentWidth: width
        contentHeight: root.page.listExtent + 2 * root.padding
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: CommonScrollbar {}
        onContentYChanged: root.updateSticky()
        onContentHeightChanged: {
            if (flick.contentY > root.maxExtent)
                flick.contentY = root.maxExtent;
        }
        Component.onCompleted: stickyLater.restart()

        ProxiesListWindow {
            id: window
            source: root.page.listModel
            // One screen above and below stays built, so a scroll step rarely makes views.
            top: flick.contentY - root.padding - flick.height
            bottom: flick.contentY - root.padding + 2 * flick.height
        }

        Repeater {
            model: window
            delegate: Item {
                id: item
                required property string kind
                required property real offset
                required property real itemHeight
                required property var header
                required property var cards
                x: root.padding
                y: root.padding + item.offset
                width: flick.width - 2 * root.padding
                height: item.itemHeight

                ProxyGroupHeader {
                    visible: item.kind === "header"
                    width: item.width
                    page: root.page
                    header: item.kind === "header" ? item.header : ({})
                    headerKey: "list"
                    onFold: name => root.fold(name)
                    onLocate: name => root.locate(name)
                }

                Row {
                    visible: item.kind === "row"
                    spacing: 8
                    Repeater {
                        model: item.kind === "row" ? item.cards : []
                        delegate: ProxyCard {
                            id: card
                            required property var modelData
                            width: (item.width - 8 * (root.page.columns - 1)) / Math.max(1, root.page.columns)
                            height: root.page.cardHeight
                            page: root.page
                            cardType: root.page.cardType
                            groupName: card.modelData.groupName
                            name: card.modelData.name
                            type: card.modelData.type
                            desc: card.modelData.desc
                            delayKind: card.modelData.delayKind
                            delayText: card.modelData.delayText
                            selected: card.modelData.selected
                            pinned: card.modelData.pinned
                        }
                    }
                }
            }
        }
    }

    // After the frame: the list has taken its new extent.
    Timer {
        id: stickyLater
        interval: 0
        onTriggered: root.updateSticky()
    }

    NumberAnimation {
        id: locateAnimation
        target: flick
        property: "contentY"
        duration: 300
        easing.type: Easing.Bezier
        easing.bezierCurve: [0.42, 0.0, 1.0, 1.0, 1.0, 1.0]
    }

    Rectangle {
        objectName: "stickyHeader"
        visible: !root.page.empty && root.page.stickyIndex >= 0
        width: root.width
        height: sticky.height + root.padding + 8
        y: -root.page.stickyOffset
        color: Theme.surface

        ProxyGroupHeader {
            id: sticky
            x: root.padding
            y: root.padding
            width: parent.width - 2 * root.padding
            page: root.page
            header: root.page.stickyHeader
            headerKey: "sticky"
            onFold: name => root.fold(name)
            onLocate: name => root.locate(name)
        }
    }
}
