pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// A selectable card row with a round checkbox at its end.
Item {
    id: root

    property bool isSelected: false
    property string title: ""
    property string fontFamily: ""
    signal select()
    signal pressed()

    implicitHeight: card.implicitHeight + 8

    CommonCard {
        id: card
        x: 16
        y: 4
        width: root.width - 32
        type: CommonCard.Type.Filled
        radius: 18
        isSelected: root.isSelected
        onClicked: root.pressed()
        ListItem {
            id: row
            width: card.width
            title: root.title
            titleFont: root.fontFamily === "" ? Theme.bodyLarge
                     : Qt.font({ family: root.fontFamily, pixelSize: Theme.bodyLarge.pixelSize })
            minVerticalPadding: 12
            minTileHeight: Theme.bodyMediumHeight + 32
            rightPadding: 16 + 24 + 16
            onTapped: root.pressed()
        }
        RoundCheckbox {
            objectName: "checkbox"
            anchors.right: parent.right
            anchors.rightMargin: 16
            // Centred on the row, not on the card's body, whose height
            // follows the card's and so its content.
            anchors.verticalCenter: row.verticalCenter
            width: 24
            height: 24
            value: root.isSelected
            onChanged: root.select()
        }
    }
}
