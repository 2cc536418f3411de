pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components
import Vantorel.Shell
import Vantorel.Pages.Panel

// The user's orders, ten to a page, with a search; a tap copies the number.
Item {
    id: root
    objectName: "OrderHistoryPage"

    property RouteHandle closeRoute
    readonly property OrderHistoryModel model: history

    OrderHistoryModel {
        id: history
        onCopied: message => {
            snack.text = message
            snackBar.opacity = 1
            snackTimer.restart()
        }
    }

    PanelPageHeader {
        id: header
        x: 16
        width: parent.width - 32
        height: 68
        plainButtons: true
        title: L10n.text("panelOrderHistory", L10n.revision)
        onBack: root.closeRoute?.close()
        AuthIconButton {
            objectName: "refreshButton"
            glyph: "\ue5d5"
            onClicked: history.fetchOrderList()
        }
    }

    TextField {
        id: search
        objectName: "searchField"
        anchors.top: header.bottom
        x: 16
        width: parent.width - 32
        leftPadding: 40
        rightPadding: 40
        placeholderText: L10n.text("panelSearchOrderHint", L10n.revision)
        onTextEdited: history.query = text
        Text {
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            text: "\ue8b6"
            font.family: Theme.iconFont
            font.pixelSize: 20 * Theme.sizeScale
            color: Theme.onSurfaceVariant
        }
        ToolButton {
            objectName: "clearSearch"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: history.query !== ""
            text: "\ue5cd"
            font.family: Theme.iconFont
            onClicked: {
                search.clear()
                history.query = ""
            }
        }
    }

    Item {
        id: content
        anchors.top: search.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: footer.visible ? footer.top : parent.bottom

        BusyIndicator {
            objectName: "spinner"
            anchors.centerIn: parent
            visible: history.loading
            running: history.loading
        }
        Column {
            objectName: "errorView"
            anchors.centerIn: parent
            width: parent.width - 64
            spacing: 12
            visible: !history.loading && history.errorText !== ""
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
                text: history.errorText
                color: Theme.error
            }
            Button {
                objectName: "retryButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "\ue5d5  " + L10n.text("panelRetry", L10n.revision)
                onClicked: history.fetchOrderList()
            }
        }
        Column {
            objectName: "emptyView"
            anchors.centerIn: parent
            spacing: 8
            visible: !history.loading && history.errorText === "" && history.currentPageOrders.length === 0
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "\ue156"
                font.family: Theme.iconFont
                font.pixelSize: 44 * Theme.sizeScale
                color: Theme.onSurfaceVariant
            }
            Text {
                objectName: "emptyText"
                textFormat: Text.PlainText
                text: history.emptyText
                color: Theme.onSurfaceVariant
            }
        }
        ListView {
            id: list
            objectName: "orderList"
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            spacing: 12
            clip: true
            visible: !history.loading && history.errorText === ""
            model: history.currentPageOrders
            boundsBehavior: Flickable.DragOverBounds
            onDragEnded: if (list.contentY < list.originY - 70) history.fetchOrderList()
            delegate: OrderItemCard {
                required property var modelData
                required property int index
                width: list.width
                order: modelData
                onTapped: history.copyOrderNumber(index)
            }
        }
    }

    Item {
        id: footer
        objectName: "footer"
        anchors.bottom: parent.bottom
        width: parent.width
        height: 56
        visible: !history.loading && history.errorText === ""
        Row {
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            Text {
                text: "\ue8b0"
                font.family: Theme.iconFont
                font.pixelSize: 18 * Theme.sizeScale
                color: Theme.onSurfaceVariant
            }
            Text {
                objectName: "countText"
                textFormat: Text.PlainText
                text: history.countText
                color: Theme.onSurfaceVariant
            }
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            visible: history.pageCount > 1
            OrderPageButton {
                objectName: "previousPage"
                glyph: "\ue5cb"
                active: history.pageIndex > 0
                onTapped: history.previousPage()
            }
            Text {
                objectName: "pageText"
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: (history.pageIndex + 1) + " / " + history.pageCount
                color: Theme.onSurface
            }
            OrderPageButton {
                objectName: "nextPage"
                glyph: "\ue5cc"
                active: history.pageIndex < history.pageCount - 1
                onTapped: history.nextPage()
            }
        }
    }

    Rectangle {
        id: snackBar
        objectName: "snackBar"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 72
        width: snack.implicitWidth + 32
        height: 44
        radius: 12
        color: Theme.inverseSurface
        opacity: 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 150 } }
        Text {
            id: snack
            objectName: "snackText"
            textFormat: Text.PlainText
            anchors.centerIn: parent
            color: Theme.inverseOnSurface
        }
        PageTimer {
            id: snackTimer
            interval: 2000
            onTriggered: snackBar.opacity = 0
        }
    }
}
