pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components
import Vantorel.Pages.Panel

// Withdrawal: the method chips (when there are methods), the account and the submit button.
CommissionSheetFrame {
    id: root
    objectName: "WithdrawSheet"

    property CommissionSheetModel model

    title: L10n.text("panelWithdraw", L10n.revision)

    Column {
        width: parent.width

        Column {
            width: parent.width
            visible: root.model.methods.length > 0
            Text {
                text: L10n.text("panelWithdrawMethod", L10n.revision)
                font.pixelSize: Theme.labelLarge.pixelSize
                font.weight: Font.DemiBold
                color: Theme.onSurface
            }
            Item { width: 1; height: 8 }
            Flow {
                objectName: "methodChips"
                width: parent.width
                spacing: 8
                Repeater {
                    model: root.model.methods
                    delegate: AbstractButton {
                        id: chip
                        required property string modelData
                        readonly property bool selected: root.model.selectedMethod === chip.modelData
                        objectName: "method_" + chip.modelData
                        focusPolicy: Qt.NoFocus
                        leftPadding: 16
                        rightPadding: 16
                        topPadding: 8
                        bottomPadding: 8
                        implicitWidth: implicitContentWidth + leftPadding + rightPadding
                        implicitHeight: implicitContentHeight + topPadding + bottomPadding
                        onClicked: root.model.selectMethod(chip.modelData)
                        background: Rectangle {
                            radius: 20
                            color: chip.selected ? Theme.alpha(Theme.primary, 0.12) : "transparent"
                            border.width: chip.selected ? 2 : 1.5
                            border.color: chip.selected ? Theme.primary : Theme.alpha(Theme.onSurfaceVariant, 0.4)
                            Behavior on color { ColorAnimation { duration: 180 } }
                        }
                        contentItem: Text {
                            textFormat: Text.PlainText
                            text: chip.modelData
                            font.pixelSize: Theme.bodyCompact.pixelSize
                            font.weight: Font.DemiBold
                            color: chip.selected ? Theme.primary : Theme.onSurfaceVariant
                            Behavior on color { ColorAnimation { duration: 180 } }
                        }
                    }
                }
            }
            Item { width: 1; height: 16 }
        }
        SheetTextField {
            objectName: "accountField"
            width: parent.width
            hintText: L10n.text("panelWithdrawAccountHint", L10n.revision)
            enabled: !root.model.submitting
            onTextChanged: root.model.account = text
        }
        Item { width: 1; height: 20 }
        CommissionSubmitButton {
            objectName: "submitButton"
            width: parent.width
            busy: root.model.submitting
            label: L10n.text("panelWithdrawConfirm", L10n.revision)
            onClicked: root.model.submit()
        }
    }
}
