pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Main

// The dashboard: the chosen cards in a grid, the start button, the core
// status, and the edit mode that reorders, removes and adds cards.
CommonScaffold {
    id: root

    objectName: "dashboardPage"
    title: L10n.text("dashboard", L10n.revision)

    DashboardViewModel {
        id: dashboard
        textScale: Theme.textScale
        grid: editGrid
    }
    DashboardCardsModel { id: cards }
    StartButtonModel { id: startButton }
    ReorderableGridState {
        id: editGrid
        columns: dashboard.columns
        spacing: dashboard.spacing
        gridWidth: scroll.width - 32
        onUpdated: dashboard.saveWidgets()
    }

    actions: [
        CoreStatusButton {
            visible: !dashboard.editing
            model: startButton
        },
        AppBarIconButton {
            objectName: "addCard"
            visible: dashboard.editing && dashboard.addable.length > 0
            iconText: "\ue147"
            onClicked: dashboard.openSheet("add")
        },
        BackEaseSwitcher {
            objectName: "editToggle"
            key: dashboard.editing ? "save-icon" : "edit-icon"
            width: 40
            height: 40
            sourceComponent: Component {
                AppBarIconButton {
                    objectName: dashboard.editing ? "saveButton" : "editButton"
                    iconText: dashboard.editing ? "\ue161" : "\ue3c9"
                    onClicked: dashboard.toggleEditMode()
                }
            }
        }
    ]

    Flickable {
        id: scroll
        objectName: "dashboardScroll"
        anchors.fill: parent
        contentWidth: scroll.width
        contentHeight: (dashboard.editing ? editScope.height : plainGrid.implicitHeight) + 16 + 88
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        CardGrid {
            id: plainGrid
            objectName: "cardGrid"
            visible: !dashboard.editing
            x: 16
            y: 16
            width: scroll.width - 32
            columns: dashboard.columns
            mainAxisSpacing: dashboard.spacing
            crossAxisSpacing: dashboard.spacing
            Repeater {
                model: dashboard.editing ? [] : dashboard.shown
                delegate: DashboardCard {
                    required property string modelData
                    kind: modelData
                    cards: cards
                    page: dashboard
                }
            }
        }

        // While editing, closing the window is blocked and back leaves edit mode.
        BackBlockScope {
            id: editScope
            objectName: "editScope"
            visible: dashboard.editing
            active: dashboard.editing
            x: 16
            y: 16
            width: scroll.width - 32
            height: editView.height

            CommonPopScope {
                objectName: "editPopScope"
                width: parent.width
                height: editView.height
                interceptPop: true
                focus: dashboard.editing
                onPopIntercepted: dashboard.toggleEditMode()

                ReorderableCardGrid {
                    id: editView
                    objectName: "editGrid"
                    width: parent.width
                    state: editGrid
                    active: dashboard.editing
                    seed: dashboard.shown
                    page: dashboard
                    cards: cards
                    scroller: scroll
                }
            }
        }
    }

    StartButton {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        model: startButton
    }
}
