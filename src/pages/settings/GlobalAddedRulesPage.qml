pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components
import Vantorel.Pages.Settings

// The rules laid over every profile: a tap edits, the mark selects, a drag
// reorders. Back first clears the selection, then leaves the page.
CommonPopScope {
    id: root
    objectName: "GlobalAddedRulesPage"

    readonly property GlobalAddedRulesModel model: rules

    interceptPop: true
    onPopIntercepted: if (rules.back()) pages.leave(root)

    SettingsPages { id: pages }
    GlobalAddedRulesModel { id: rules }

    PageScaffold {
        anchors.fill: parent
        title: L10n.text("addedRules", L10n.revision)
        canGoBack: true
        onBack: root.back()

        actions: [
            AppBarIconButton {
                objectName: "deleteButton"
                visible: rules.hasSelection
                y: 2
                iconText: "delete"
                background: Rectangle {
                    radius: width / 2
                    color: Theme.secondaryContainer
                }
                onClicked: rules.deleteSelected()
            },
            AppBarFilledButton {
                objectName: "selectAllButton"
                visible: rules.hasSelection
                y: 6
                text: L10n.text("selectAll", L10n.revision)
                onClicked: rules.selectAll()
            },
            Button {
                id: addButton
                objectName: "addButton"
                visible: !rules.hasSelection
                y: 6
                leftPadding: 12
                rightPadding: 12
                implicitHeight: 32
                text: L10n.text("add", L10n.revision)
                font: Theme.labelLarge
                onClicked: rules.editRule(-1)
                background: Rectangle {
                    radius: height / 2
                    color: Theme.secondaryContainer
                }
                contentItem: Text {
                    textFormat: Text.PlainText
                    text: addButton.text
                    font: addButton.font
                    color: Theme.onSecondaryContainer
                    verticalAlignment: Text.AlignVCenter
                }
            }
        ]

        Flickable {
            id: scroll
            anchors.fill: parent
            contentHeight: list.height + 32
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            interactive: !list.dragging
            visible: rules.rules.length > 0

            RuleDragList {
                id: list
                objectName: "ruleList"
                x: 16
                y: 8
                width: scroll.width - 32
                rules: rules.rules
                selected: rules.selected
                onEdit: (row) => rules.editRule(row)
                onToggle: (row) => rules.toggleSelection(row)
                onMoved: (from, to) => rules.moveRule(from, to)
            }
        }

        EmptyStateView {
            objectName: "emptyState"
            anchors.fill: parent
            visible: rules.rules.length === 0
            picture: EmptyPicture.Kind.Rule
            text: rules.emptyText
        }
    }
}
