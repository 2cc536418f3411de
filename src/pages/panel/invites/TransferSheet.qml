pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Panel

// Transfer to the account balance: the balance when the sheet opened, the amount and the submit button.
CommissionSheetFrame {
    id: root
    objectName: "TransferSheet"

    property CommissionSheetModel model

    title: L10n.text("panelTransfer", L10n.revision)

    Column {
        width: parent.width

        Text {
            objectName: "sheetBalance"
            textFormat: Text.PlainText
            text: L10n.text("panelAvailableBalance", L10n.revision) + ": " + root.model.availableBalanceText
            font.pixelSize: Theme.bodyCompact.pixelSize
            color: Theme.onSurfaceVariant
        }
        Item { width: 1; height: 20 }
        SheetTextField {
            objectName: "amountField"
            width: parent.width
            hintText: L10n.text("panelTransferAmountHint", L10n.revision)
            prefixText: root.model.currencySymbol + " "
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            enabled: !root.model.submitting
            onTextChanged: root.model.amount = text
        }
        Item { width: 1; height: 20 }
        CommissionSubmitButton {
            objectName: "submitButton"
            width: parent.width
            busy: root.model.submitting
            label: L10n.text("panelTransferConfirm", L10n.revision)
            onClicked: root.model.submit()
        }
    }
}
