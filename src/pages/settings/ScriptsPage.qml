pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components
import Vantorel.Pages.Settings

// The override scripts: the list with one selected script, and the actions
// for it. Back first clears the selection, then leaves the page.
CommonPopScope {
    id: root
    objectName: "ScriptsPage"

    readonly property ScriptsViewModel model: scripts

    interceptPop: true
    onPopIntercepted: if (scripts.back()) root.leave()

    // Off the navigator that shows the page, else out of its overlay route.
    function leave() {
        if (root.StackView.view !== null)
            root.StackView.view.pop()
        else
            scripts.leave(root)
    }

    ScriptsViewModel { id: scripts }

    PageScaffold {
        anchors.fill: parent
        title: scripts.title
        canGoBack: true
        onBack: root.back()

        actions: [
            Button {
                objectName: "deleteButton"
                visible: scripts.hasSelection
                y: 2
                implicitWidth: 40
                implicitHeight: 40
                onClicked: scripts.deleteSelected()
                background: Rectangle {
                    radius: width / 2
                    color: Theme.secondaryContainer
                }
                contentItem: Text {
                    text: "\ue872"
                    font.family: Theme.iconFont
                    font.pixelSize: 22 * Theme.sizeScale
                    color: Theme.onSecondaryContainer
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            },
            AppBarFilledButton {
                objectName: "editButton"
                visible: scripts.hasSelection
                y: 6
                text: L10n.text("edit", L10n.revision)
                onClicked: scripts.edit()
            },
            Button {
                id: addButton
                objectName: "addButton"
                visible: !scripts.hasSelection
                y: 6
                leftPadding: 12
                rightPadding: 12
                implicitHeight: 32
                text: L10n.text("add", L10n.revision)
                font: Theme.labelLarge
                onClicked: scripts.add()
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

        ListView {
            id: list
            objectName: "scriptList"
            anchors.fill: parent
            topMargin: 8
            bottomMargin: 16
            clip: true
            model: scripts.labels
            delegate: Item {
                id: row
                required property string modelData
                required property int index
                width: list.width
                implicitHeight: card.implicitHeight + 8

                CommonCard {
                    id: card
                    objectName: "scriptRow"
                    x: 16
                    y: 4
                    width: row.width - 32
                    type: CommonCard.Type.Filled
                    isSelected: row.index === scripts.selectedIndex
                    onClicked: scripts.select(row.index)

                    Text {
                        textFormat: Text.PlainText
                        width: card.width
                        padding: 16
                        text: row.modelData
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                        elide: Text.ElideRight
                        font: Theme.bodyLarge
                        color: card.foreground
                    }
                }
            }
        }

        EmptyStateView {
            objectName: "emptyState"
            anchors.fill: parent
            visible: scripts.empty
            text: scripts.emptyText
        }
    }
}
