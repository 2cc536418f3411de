pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components
import Vantorel.Shell
import Vantorel.Pages.Panel

// The plans the service sells; a plan's Select or Renew opens its purchase.
Item {
    id: root
    objectName: "OnlineStorePage"

    property RouteHandle closeRoute
    readonly property OnlineStoreModel model: store

    OnlineStoreModel {
        id: store
    }

    PanelPageHeader {
        id: header
        x: 16
        width: parent.width - 32
        height: 68
        plainButtons: true
        title: L10n.text("panelOnlineStore", L10n.revision)
        onBack: root.closeRoute?.close()
        StoreBackButton {
            id: refresh
            objectName: "refreshButton"
            glyph: "\ue5d5"
            onClicked: store.load()
            RotationAnimation on turn {
                running: store.loading
                from: 0
                to: 360
                duration: 1000
                loops: Animation.Infinite
                onStopped: refresh.turn = 0
            }
        }
    }

    Item {
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        BusyIndicator {
            objectName: "spinner"
            anchors.centerIn: parent
            running: opacity > 0
            opacity: store.loading && store.plans.length === 0 ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 400 } }
        }

        Column {
            objectName: "errorView"
            z: 2
            anchors.centerIn: parent
            width: parent.width - 64
            spacing: 12
            visible: !store.loading && store.errorText !== "" && store.plans.length === 0
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "\ue000"
                font.family: Theme.iconFont
                font.pixelSize: 44 * Theme.sizeScale
                color: Theme.error
            }
            Text {
                objectName: "errorText"
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: store.errorText
                font.pixelSize: Theme.bodyMedium.pixelSize
                color: Theme.error
            }
            Button {
                objectName: "retryButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "\ue5d5  " + L10n.text("panelRetry", L10n.revision)
                onClicked: store.load()
            }
        }

        ListView {
            id: list
            objectName: "planList"
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            spacing: 16
            clip: true
            opacity: store.loading && store.plans.length === 0 ? 0 : 1
            Behavior on opacity { NumberAnimation { duration: 400 } }
            model: store.plans
            boundsBehavior: Flickable.DragOverBounds
            onDragEnded: if (list.contentY < list.originY - 70) store.load()
            // Room after the last card; a footer component of this bound file
            // cannot be made by the view ("Component is not ready").
            bottomMargin: 24
            delegate: PlanOfferCard {
                id: card
                required property var modelData
                required property int index
                property real entered: 0
                width: list.width
                name: modelData.name
                lines: modelData.lines
                current: modelData.current
                opacity: entered
                transform: Translate { y: (1 - card.entered) * 30 }
                onSelected: store.selectPlan(card.index)
                Component.onCompleted: entry.start()
                NumberAnimation {
                    id: entry
                    target: card
                    property: "entered"
                    from: 0
                    to: 1
                    duration: 500 + Math.min(card.index * 100, 500)
                    easing.type: Easing.Bezier
                    easing.bezierCurve: [0.165, 0.84, 0.44, 1.0, 1, 1]
                }
            }
        }
    }
}
