pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Pages.Main

// One dashboard card: the view of its kind (a file per kind, each drawn in
// DashboardCardFrame) over the cards model.
Item {
    id: root

    required property string kind
    required property DashboardCardsModel cards
    required property DashboardViewModel page
    // The column span the card grids read.
    readonly property int span: root.page.spanOf(root.kind)

    implicitHeight: root.page.cardHeight(root.kind)
    objectName: "card-" + root.kind

    // The view's required properties are given where it is made.
    function load() { view.setSource(root.page.cardSource(root.kind), { kind: root.kind, cards: root.cards, page: root.page }) }
    Component.onCompleted: root.load()
    onKindChanged: root.load()

    Loader {
        id: view
        anchors.fill: parent
    }
}
