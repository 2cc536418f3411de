pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vantorel.Components

// The app's card: a rounded button whose fill, border and shadow follow its
// type, selection and hover state. Content goes into `data` (default); a
// child that fills or centres itself in it needs the card's height set.
AbstractButton {
    id: root

    enum Type { Plain, Filled }

    property int type: CommonCard.Type.Plain
    property bool isSelected: false
    property real radius: 14
    property string infoLabel: ""
    property string infoIcon: ""
    property bool wrapped: false
    property bool pressable: true
    default property alias content: body.data
    readonly property color foreground: root.isSelected ? Theme.onSecondaryContainer : Theme.onSurfaceVariant
    readonly property bool highlighted: root.hovered || root.visualFocus || root.down

    // A card pops in whenever it becomes selected (and when made selected).
    property real popProgress: 1
    opacity: Theme.popInOpacity(root.popProgress)
    scale: Theme.popInScale(root.popProgress)
    onIsSelectedChanged: if (root.isSelected) popIn.restart()
    Component.onCompleted: if (root.isSelected) popIn.restart()

    NumberAnimation {
        id: popIn
        target: root
        property: "popProgress"
        from: 0
        to: 1
        duration: Theme.durationMedium
    }

    hoverEnabled: root.pressable
    enabled: true
    padding: 0
    implicitWidth: Math.max(body.implicitWidth, 48)
    implicitHeight: (header.visible ? header.height : 0) + body.implicitHeight

    background: Item {
        Rectangle {
            // The shadow: black, offset 8 down, blurred toward the rounded shape.
            anchors.fill: parent
            anchors.topMargin: 8
            anchors.bottomMargin: -8
            radius: root.radius
            color: Theme.alpha("black", Theme.dark ? 0.25 : 0.08)
            opacity: 0.5
        }
        Rectangle {
            objectName: "cardFill"
            anchors.fill: parent
            radius: root.radius
            antialiasing: true
            color: root.isSelected ? Theme.alpha(Theme.primary, Theme.dark ? 0.4 : 0.2)
                 : root.type === CommonCard.Type.Filled ? Theme.alpha(Theme.dark ? "black" : "white", Theme.dark ? 0.3 : 0.5)
                 : Theme.alpha(Theme.dark ? "black" : "white", Theme.dark ? 0.2 : 0.4)
            border.width: root.highlighted ? 1.2 : 1
            border.color: root.highlighted ? Theme.alpha(Theme.primary, root.isSelected ? 0.8 : 0.6)
                        : root.isSelected ? Theme.primary : Theme.alpha("white", Theme.dark ? 0.15 : 1)
        }
    }

    contentItem: null

    // Header and body are placed by bindings, not a positioner: a positioner
    // lays out only at the next polish, so a card measured or re-labelled
    // before that drew its content below its background.
    InfoHeader {
        id: header
        objectName: "cardHeader"
        width: root.width
        visible: root.infoLabel.length > 0
        label: root.infoLabel
        icon: root.infoIcon
        bottomPaddingOverride: 0
    }
    Item {
        id: body
        objectName: "cardBody"
        y: header.visible ? header.height : 0
        width: root.width
        // The child is flexible: a card made taller gives it the rest.
        height: Math.max(body.implicitHeight, root.height - body.y)
        implicitWidth: body.childrenRect.width
        implicitHeight: body.childrenRect.height
    }
}
