pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// The failures of an update-all run: one row per failed item under the title.
CommonDialog {
    id: root

    required property OverlayRoute route
    required property ItemsConfirmDialogModel model

    objectName: "itemsConfirmDialog"
    title: root.model.heading
    actions: [
        TextButton {
            objectName: "confirm"
            text: L10n.text("confirm", L10n.revision)
            onClicked: root.model.confirm()
        }
    ]

    ListView {
        id: rows
        width: 300
        height: Math.min(200, rows.contentHeight + 8)
        topMargin: 4
        bottomMargin: 4
        clip: true
        model: root.model.items
        // Rows sit directly on one another: the dividers have no height.
        delegate: ListItem {
            id: row
            required property var modelData
            objectName: "failureRow"
            width: rows.width
            leftPadding: 24
            rightPadding: 24
            horizontalTitleGap: 12
            title: row.modelData.title
            subtitle: row.modelData.subtitle
        }
    }
}
