pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// A section of a settings-style list: the header when given, then each item
// in a filled card of radius 20, 16 in from the sides with 6 above and below.
// Without items the section shows nothing, not even its header.
Column {
    id: root

    property string header: ""
    property bool scaledTop: false
    property list<Component> items

    ListHeader {
        objectName: "sectionHeader"
        width: root.width
        visible: root.items.length > 0 && root.header.length > 0
        title: root.header
        scaledTop: root.scaledTop
    }
    Repeater {
        model: root.items.length
        delegate: Item {
            id: slot
            required property int index
            width: root.width
            implicitHeight: card.height + 12
            CommonCard {
                id: card
                objectName: "sectionCard"
                x: 16
                y: 6
                width: slot.width - 32
                type: CommonCard.Type.Filled
                radius: 20
                Loader {
                    width: card.width
                    sourceComponent: root.items[slot.index]
                }
            }
        }
    }
}
