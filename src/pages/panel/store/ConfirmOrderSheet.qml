pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components

// The order over the purchase page: its amounts, the pay button, Payment
// Completed and Pay Later. Taps beside the card do nothing.
Item {
    id: root
    objectName: "ConfirmOrderSheet"

    property var sheet: ({})
    property bool paying: false
    property bool checkingPayment: false
    property Item backdrop: null
    signal pay()
    signal paidCheck()
    signal payLater()

    property real shown: 0
    Component.onCompleted: entrance.start()
    NumberAnimation {
        id: entrance
        target: root
        property: "shown"
        from: 0
        to: 1
        duration: 320
        easing.type: Easing.OutCubic
    }

    FrostedSurface {
        anchors.fill: parent
        source: root.backdrop
        color: "black"
        surfaceOpacity: 0.45 * root.shown
        sigma: 12 * root.shown
    }
    MouseArea {
        objectName: "sheetBarrier"
        anchors.fill: parent
        onClicked: {}
    }

    Rectangle {
        id: card
        objectName: "sheetCard"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        height: content.implicitHeight + 40
        radius: 24
        color: Theme.surface
        opacity: root.shown
        scale: 0.92 + 0.08 * root.shown

        Column {
            id: content
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 14

            Item {
                width: parent.width
                height: Math.max(heading.implicitHeight, amount.implicitHeight)
                Row {
                    id: heading
                    spacing: 10
                    width: parent.width - amount.width - 12
                    Text {
                        text: "\ue8b0"
                        font.family: Theme.iconFont
                        font.pixelSize: 26 * Theme.sizeScale
                        color: Theme.primary
                    }
                    Column {
                        width: parent.width - 36
                        Text {
                            text: L10n.text("panelConfirmOrder", L10n.revision)
                            font.pixelSize: Theme.titleCompact.pixelSize
                            font.bold: true
                            color: Theme.onSurface
                        }
                        Text {
                            objectName: "sheetSubtitle"
                            textFormat: Text.PlainText
                            width: parent.width
                            text: root.sheet.subtitle ?? ""
                            maximumLineCount: 2
                            wrapMode: Text.Wrap
                            elide: Text.ElideRight
                            font.pixelSize: Theme.bodyCompact.pixelSize
                            color: Theme.onSurfaceVariant
                        }
                    }
                }
                Column {
                    id: amount
                    anchors.right: parent.right
                    Text {
                        objectName: "sheetAmount"
                        textFormat: Text.PlainText
                        anchors.right: parent.right
                        text: root.sheet.amount ?? ""
                        font.pixelSize: Theme.titlePage.pixelSize
                        font.weight: Font.ExtraBold
                        color: Theme.onSurface
                    }
                    Text {
                        anchors.right: parent.right
                        text: L10n.text("panelStatusPending", L10n.revision)
                        font.pixelSize: Theme.bodySmall.pixelSize
                        color: "#F59E0B"
                    }
                }
            }

            Repeater {
                model: root.sheet.rows ?? []
                Item {
                    id: amountRow
                    required property var modelData
                    objectName: "amountRow"
                    width: content.width
                    height: 22
                    Text {
                        textFormat: Text.PlainText
                        text: amountRow.modelData.label
                        font.pixelSize: Theme.bodyMedium.pixelSize
                        color: Theme.onSurfaceVariant
                    }
                    Text {
                        objectName: "amountValue"
                        textFormat: Text.PlainText
                        anchors.right: parent.right
                        text: amountRow.modelData.value
                        font.pixelSize: Theme.labelLarge.pixelSize
                        font.bold: true
                        color: amountRow.modelData.tone === "saving" ? "#10B981"
                            : amountRow.modelData.tone === "fee" ? Theme.error : Theme.onSurface
                    }
                }
            }

            Button {
                objectName: "payButton"
                width: parent.width
                height: 50
                enabled: !root.paying
                onClicked: root.pay()
                background: Rectangle {
                    radius: 14
                    color: Theme.primary
                    opacity: parent.enabled ? 1 : 0.6
                }
                contentItem: Item {
                    Text {
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        visible: !root.paying
                        text: "\ue89e " + (root.sheet.payText ?? "")
                        font.pixelSize: Theme.bodyProminent.pixelSize
                        font.bold: true
                        color: "white"
                    }
                    BusyIndicator {
                        objectName: "payRing"
                        anchors.centerIn: parent
                        visible: root.paying
                        running: root.paying
                        width: 24
                        height: 24
                    }
                }
            }

            Row {
                width: parent.width
                spacing: 12
                SheetActionButton {
                    objectName: "paidButton"
                    width: (parent.width - 12) / 2
                    label: L10n.text("panelPaidCompleted", L10n.revision)
                    tint: Theme.primary
                    busy: root.checkingPayment
                    enabled: !root.paying && !root.checkingPayment
                    onClicked: root.paidCheck()
                }
                SheetActionButton {
                    objectName: "payLaterButton"
                    width: (parent.width - 12) / 2
                    label: L10n.text("panelPayLater", L10n.revision)
                    tint: Theme.secondary
                    enabled: !root.paying
                    onClicked: root.payLater()
                }
            }
        }
    }
}
