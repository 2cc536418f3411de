pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vantorel.Components
import Vantorel.Pages.Main

// The dashboard: the chosen cards in a grid, the start button, the core
// status, and the edit mode that reorders, removes and adds cards.
CommonScaffold {
    id: root

    title: dashboard.text("dashboard")

    DashboardViewModel {
        id: dashboard
        contentWidth: scroll.width - 32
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
        Button {
            objectName: "coreStatus"
            visible: !dashboard.editing
            text: startButton.coreStatus === "connected" ? "✓" : dashboard.text(startButton.coreStatus)
            onClicked: startButton.confirmRestartCore()
        },
        Button {
            objectName: "addCard"
            visible: dashboard.editing && dashboard.addable.length > 0
            text: "+"
        },
        Button {
            objectName: "editToggle"
            text: dashboard.editing ? "💾" : "✎"
            onClicked: dashboard.toggleEditMode()
        }
    ]

    Flickable {
        id: scroll
        anchors.fill: parent
        contentHeight: (dashboard.editing ? editView.height : plainGrid.implicitHeight) + 16 + 88
        clip: true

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

        ReorderableCardGrid {
            id: editView
            visible: dashboard.editing
            x: 16
            y: 16
            width: scroll.width - 32
            state: editGrid
            active: dashboard.editing
            seed: dashboard.shown
            page: dashboard
            cards: cards
        }
    }

    RoundButton {
        objectName: "startButton"
        visible: startButton.available
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        width: startButton.running ? 180 : 56
        height: 56
        text: startButton.running ? "❚❚  " + startButton.runTimeText : "▶"
        onClicked: startButton.press()
        Behavior on width { NumberAnimation { duration: 200; easing.type: Easing.OutBack } }
    }
}
