pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantorel.Components
import Vantorel.Shell
import Vantorel.Pages.Panel

// Buys one plan: a period, an optional coupon, a payment method's Pay, then
// the order sheet over the page.
Item {
    id: root
    objectName: "StorePurchasePage"

    property RouteHandle closeRoute
    property var plan: ({})
    readonly property StorePurchaseModel model: purchase

    StorePurchaseModel {
        id: purchase
        plan: root.plan
    }

    Item {
        id: page
        anchors.fill: parent

        PanelPageHeader {
            id: header
            x: 16
            width: parent.width - 32
            height: 68
            plainButtons: true
            title: L10n.text("panelPlaceOrder", L10n.revision)
            onBack: root.closeRoute?.close()
        }

        Flickable {
            anchors.top: header.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            contentHeight: body.implicitHeight + 32
            clip: true

            Column {
                id: body
                x: 16
                width: parent.width - 32
                spacing: 14

                Text {
                    objectName: "planTitle"
                    textFormat: Text.PlainText
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: purchase.title
                    font.pixelSize: Theme.titleProminent.pixelSize
                    font.bold: true
                    color: Theme.onSurface
                }

                Flow {
                    objectName: "periodTiles"
                    width: parent.width
                    spacing: 10
                    visible: purchase.periods.length > 0
                    Repeater {
                        model: purchase.periods
                        Button {
                            id: tile
                            required property var modelData
                            objectName: "periodTile_" + modelData.key
                            width: 104
                            height: 64
                            onClicked: purchase.selectPeriod(tile.modelData.key)
                            background: Rectangle {
                                radius: 14
                                color: tile.modelData.selected ? Theme.primary : Theme.surfaceContainer
                                border.width: 1.5
                                border.color: tile.modelData.selected ? Theme.primary : Theme.outlineVariant
                            }
                            contentItem: Column {
                                spacing: 2
                                Text {
                                    textFormat: Text.PlainText
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: tile.modelData.label
                                    font.pixelSize: Theme.bodyCompact.pixelSize
                                    color: tile.modelData.selected ? "white" : Theme.onSurfaceVariant
                                }
                                Text {
                                    objectName: "tilePrice"
                                    textFormat: Text.PlainText
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: tile.modelData.price
                                    font.pixelSize: Theme.titleMedium.pixelSize
                                    font.bold: true
                                    color: tile.modelData.selected ? "white" : Theme.onSurface
                                }
                            }
                        }
                    }
                }
                Text {
                    objectName: "noPeriods"
                    visible: purchase.periods.length === 0
                    text: L10n.text("panelNoAvailablePeriods", L10n.revision)
                    font.pixelSize: Theme.bodyMedium.pixelSize
                    color: Theme.onSurfaceVariant
                }

                Text {
                    text: L10n.text("panelHaveCoupon", L10n.revision)
                    font.pixelSize: Theme.bodyProminent.pixelSize
                    font.bold: true
                    color: Theme.onSurface
                }
                RowLayout {
                    width: parent.width
                    spacing: 10
                    OutlinedTextField {
                        id: couponField
                        objectName: "couponField"
                        Layout.fillWidth: true
                        hint: L10n.text("panelEnterCouponHint", L10n.revision)
                        text: purchase.couponText
                        onTextEdited: purchase.couponText = text
                    }
                    FilledButton {
                        objectName: "applyButton"
                        Layout.preferredWidth: 88
                        enabled: !purchase.checkingCoupon
                        busy: purchase.checkingCoupon
                        text: L10n.text("panelApply", L10n.revision)
                        onClicked: purchase.applyCoupon()
                    }
                }
                Item {
                    width: parent.width
                    height: purchase.couponSavedText === "" ? deduct.implicitHeight : badge.height
                    clip: true
                    Behavior on height { NumberAnimation { duration: 250 } }
                    Text {
                        id: deduct
                        textFormat: Text.PlainText
                        visible: purchase.couponSavedText === ""
                        text: "*" + L10n.text("panelDeductBalanceDefault", L10n.revision)
                        font.pixelSize: Theme.bodyCompact.pixelSize
                        color: Theme.primary
                    }
                    Rectangle {
                        id: badge
                        objectName: "couponBadge"
                        visible: purchase.couponSavedText !== ""
                        width: parent.width
                        height: 40
                        radius: 12
                        color: Qt.rgba(0.063, 0.725, 0.506, 0.12)
                        Row {
                            anchors.verticalCenter: parent.verticalCenter
                            x: 12
                            spacing: 8
                            Text {
                                text: "\ue54e"
                                font.family: Theme.iconFont
                                font.pixelSize: 18 * Theme.sizeScale
                                color: "#10B981"
                            }
                            Text {
                                objectName: "couponSaved"
                                textFormat: Text.PlainText
                                text: purchase.couponSavedText
                                font.pixelSize: Theme.bodyMedium.pixelSize
                                color: "#10B981"
                            }
                        }
                        AuthIconButton {
                            objectName: "clearCoupon"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            scale: 0.8
                            glyph: "\ue5cd"
                            onClicked: purchase.clearCoupon()
                        }
                    }
                }

                BusyIndicator {
                    objectName: "methodsSpinner"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: purchase.methodsLoading
                    running: purchase.methodsLoading
                }
                Column {
                    objectName: "methodsError"
                    width: parent.width
                    spacing: 8
                    visible: !purchase.methodsLoading && purchase.methodsError !== "" && purchase.methods.length === 0
                    Text {
                        textFormat: Text.PlainText
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: purchase.methodsError
                        font.pixelSize: Theme.bodyMedium.pixelSize
                        color: Theme.error
                    }
                    Button {
                        objectName: "methodsRetry"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "\ue5d5  " + L10n.text("panelRetry", L10n.revision)
                        onClicked: purchase.loadMethods()
                    }
                }
                Text {
                    objectName: "noMethods"
                    visible: !purchase.methodsLoading && purchase.methodsError === "" && purchase.methods.length === 0
                    text: L10n.text("panelNoAvailablePayments", L10n.revision)
                    font.pixelSize: Theme.bodyMedium.pixelSize
                    color: Theme.onSurfaceVariant
                }
                Rectangle {
                    objectName: "methodsBox"
                    visible: !purchase.methodsLoading && purchase.methods.length > 0
                    width: parent.width
                    height: Math.min(methodList.contentHeight, 260)
                    radius: 16
                    color: Theme.surfaceContainer
                    ListView {
                        id: methodList
                        anchors.fill: parent
                        clip: true
                        interactive: contentHeight > height
                        model: purchase.methods
                        delegate: Item {
                            id: methodRow
                            required property var modelData
                            required property int index
                            width: methodList.width
                            height: 68
                            Rectangle {
                                x: 12
                                anchors.verticalCenter: parent.verticalCenter
                                width: 40
                                height: 40
                                radius: 12
                                color: "#10B981"
                                Text {
                                    anchors.centerIn: parent
                                    text: "\ue86c"
                                    font.family: Theme.iconFont
                                    font.pixelSize: 22 * Theme.sizeScale
                                    color: "white"
                                }
                            }
                            Column {
                                x: 64
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width - 64 - 96
                                Text {
                                    objectName: "methodName"
                                    textFormat: Text.PlainText
                                    text: methodRow.modelData.name
                                    font.pixelSize: Theme.bodyProminent.pixelSize
                                    font.bold: true
                                    color: Theme.onSurface
                                }
                                Text {
                                    objectName: "methodFee"
                                    textFormat: Text.PlainText
                                    text: methodRow.modelData.feeText
                                    font.pixelSize: Theme.bodySmall.pixelSize
                                    color: Theme.onSurfaceVariant
                                }
                            }
                            FilledButton {
                                objectName: "payMethod_" + methodRow.index
                                anchors.right: parent.right
                                anchors.rightMargin: 12
                                anchors.verticalCenter: parent.verticalCenter
                                width: 72
                                busy: methodRow.modelData.busy
                                text: L10n.text("panelPay", L10n.revision)
                                onClicked: purchase.pay(methodRow.index)
                            }
                            Rectangle {
                                anchors.bottom: parent.bottom
                                width: parent.width
                                height: 1
                                visible: methodRow.index < purchase.methods.length - 1
                                color: Theme.outlineVariant
                            }
                        }
                    }
                }
            }
        }
    }

    // One sheet item while it is shown.
    Repeater {
        model: purchase.sheetVisible ? 1 : 0
        ConfirmOrderSheet {
            width: root.width
            height: root.height
            backdrop: page
            sheet: purchase.sheet
            paying: purchase.paying
            checkingPayment: purchase.checkingPayment
            onPay: purchase.checkout()
            onPaidCheck: purchase.checkPaid()
            onPayLater: purchase.payLater()
        }
    }
}
