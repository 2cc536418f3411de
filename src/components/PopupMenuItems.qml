pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// The usual popup content: a card with a menu of actions and submenus.
Rectangle {
    id: root

    required property OverlayRoute route
    property list<PopupMenuItem> items

    implicitWidth: menu.implicitWidth
    implicitHeight: menu.implicitHeight
    radius: 14
    color: Theme.surfaceContainer
    clip: true

    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 6
        anchors.bottomMargin: -6
        z: -1
        radius: 14
        color: Qt.rgba(0, 0, 0, 0.12)
    }

    NestedMenu {
        id: menu
        items: root.items
        route: root.route
    }
}
