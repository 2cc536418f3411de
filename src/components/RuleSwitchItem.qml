pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// A rule with a switch; pressing the card anywhere flips it too.
Item {
    id: root

    property string rule: ""
    property bool value: false
    signal changed(bool value)

    implicitHeight: card.implicitHeight + 8

    CommonCard {
        id: card
        y: 4
        width: root.width
        type: CommonCard.Type.Filled
        radius: 18
        onClicked: root.changed(!root.value)
        ListItem {
            width: card.width
            title: root.rule
            titleFont: Qt.font({ family: Theme.monoFont, pixelSize: Theme.bodyLarge.pixelSize })
            delegateKind: ListItem.Delegate.Switch
            value: root.value
            onToggled: value => root.changed(value)
        }
    }
}
