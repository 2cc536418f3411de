pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// One row of a block that looks like one rounded panel.
Item {
    id: root

    property bool isDragged: false
    property bool isFirst: false
    property bool isLast: false
    property bool isSelected: false
    property string title: ""
    property string subtitle: ""
    property font titleFont: Theme.bodyLarge
    property Component trailingComponent: null
    readonly property real topRadius: root.isDragged ? root.height / 2 : (root.isFirst ? 24 : 0)
    readonly property real bottomRadius: root.isDragged ? root.height / 2 : (root.isLast ? 24 : 0)
    readonly property bool showsDivider: !root.isDragged && !root.isLast
    signal pressed()

    implicitHeight: row.implicitHeight + (root.showsDivider ? 1 : 0)
    clip: true

    // Qt 6.4 has one radius per rectangle: square off the corners that stay sharp.
    Rectangle {
        anchors.fill: parent
        radius: Math.max(root.topRadius, root.bottomRadius)
        color: root.isSelected ? Theme.alpha(Theme.primary, Theme.dark ? 0.4 : 0.2)
             : Theme.alpha(Theme.dark ? "black" : "white", Theme.dark ? 0.3 : 0.5)
        Rectangle {
            visible: root.topRadius === 0 && parent.radius > 0
            width: parent.width; height: parent.radius
            color: parent.color
        }
        Rectangle {
            visible: root.bottomRadius === 0 && parent.radius > 0
            width: parent.width; height: parent.radius
            anchors.bottom: parent.bottom
            color: parent.color
        }
    }
    ListItem {
        id: row
        width: root.width
        title: root.title
        subtitle: root.subtitle
        titleFont: root.titleFont
        minVerticalPadding: 14
        trailingComponent: root.trailingComponent
        onTapped: root.pressed()
    }
    Rectangle {
        objectName: "divider"
        visible: root.showsDivider
        x: 14
        width: root.width - 28
        height: 1
        anchors.bottom: parent.bottom
        color: Theme.outlineVariant
    }
}
