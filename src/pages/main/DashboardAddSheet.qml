pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Main

// The add sheet of edit mode: the cards not on the dashboard; adding one
// appends it to the grid, which saves the list and so drops it from here.
SheetScaffold {
    id: root

    required property DashboardViewModel page

    objectName: "addSheet"
    title: root.page ? L10n.text("add", L10n.revision) : ""

    // Made once the page is given (required properties arrive after the first bindings).
    Repeater {
        model: root.page ? [root.page] : []
        delegate: DashboardGridView {
            id: gridView
            width: root.bodyWidth
            height: root.bottomSheet ? gridView.implicitHeight : root.bodyHeight
            page: root.page
            items: root.page.addable
            onAdd: (name) => root.page.addCard(name)
        }
    }
}
