import QtQuick
import Vantorel.Components

// One commission record: the short trade number and its day, the commission
// and the order amount.
Rectangle {
    id: root

    required property string tradeNo
    required property string dateText
    required property string commissionText
    required property string orderText
    property string currencySymbol
    property color cardColor
    property color cardBorder

    implicitHeight: 72
    radius: 16
    color: root.cardColor
    border.width: 1.5
    border.color: root.cardBorder

    Rectangle {
        z: -1
        y: 3
        width: parent.width
        height: parent.height
        radius: 16
        color: Qt.rgba(0, 0, 0, Theme.dark ? 0.12 : 0.04)
    }

    Rectangle {
        id: iconBox
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 42
        height: 42
        radius: 12
        color: Theme.alpha("#10B981", 0.12)
        Text {
            anchors.centerIn: parent
            text: "\ue8e5"
            font.family: Theme.iconFont
            font.pixelSize: 22 * Theme.sizeScale
            color: "#10B981"
        }
    }
    Column {
        anchors.left: iconBox.right
        anchors.leftMargin: 14
        anchors.right: amounts.left
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Text {
            objectName: "tradeNo"
            textFormat: Text.PlainText
            text: root.tradeNo
            font.family: Theme.monoFont
            font.pixelSize: Theme.bodyCompact.pixelSize
            font.bold: true
            color: Theme.primary
        }
        Row {
            spacing: 4
            Text {
                text: "\ue8b5"
                font.family: Theme.iconFont
                font.pixelSize: 12 * Theme.sizeScale
                color: Theme.onSurfaceVariant
            }
            Text {
                objectName: "logDate"
                textFormat: Text.PlainText
                text: root.dateText
                font.pixelSize: Theme.bodySmall.pixelSize
                color: Theme.onSurfaceVariant
            }
        }
    }
    Column {
        id: amounts
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            objectName: "commission"
            textFormat: Text.PlainText
            anchors.right: parent.right
            text: "+" + root.currencySymbol + root.commissionText
            font.pixelSize: Theme.bodyLarge.pixelSize
            font.weight: Font.ExtraBold
            color: "#10B981"
        }
        Text {
            textFormat: Text.PlainText
            anchors.right: parent.right
            text: L10n.text("panelOrderAmountPrefix", L10n.revision) + " " + root.currencySymbol + root.orderText
            font.pixelSize: Theme.labelSmall.pixelSize
            color: Theme.onSurfaceVariant
        }
    }
}
