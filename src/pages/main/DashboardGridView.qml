pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Pages.Main

// The cards of the add sheet, each with its add button.
Flickable {
    id: root

    required property DashboardViewModel page
    property var items: []

    signal add(string name)

    implicitHeight: grid.implicitHeight + 32
    contentHeight: grid.implicitHeight + 32
    clip: true

    DashboardCardsModel { id: cards }

    CardGrid {
        id: grid
        x: 16
        y: 16
        width: root.width - 32
        columns: 8
        mainAxisSpacing: 16
        crossAxisSpacing: 16

        Repeater {
            model: root.items
            delegate: AddableGridItem {
                id: entry
                required property string modelData
                readonly property int span: root.page.spanOf(entry.modelData)
                objectName: "addable-" + entry.modelData
                implicitHeight: root.page.cardHeight(entry.modelData)
                onAddRequested: root.add(entry.modelData)

                DashboardCard {
                    anchors.fill: parent
                    kind: entry.modelData
                    cards: cards
                    page: root.page
                }
            }
        }
    }
}
