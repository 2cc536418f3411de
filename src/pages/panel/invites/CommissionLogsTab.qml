pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components
import Vantorel.Pages.Panel

// Ten commission records a page, the empty view with Refresh, and the footer
// with the count and, above one page, the pager.
Item {
    id: root

    required property InvitesModel invites
    property color cardColor
    property color cardBorder

    Item {
        id: listArea
        x: 20
        width: parent.width - 40
        anchors.top: parent.top
        anchors.bottom: footer.top
        anchors.bottomMargin: 8

        BusyIndicator {
            objectName: "recordsSpinner"
            anchors.centerIn: parent
            visible: root.invites.recordsLoading
            running: root.invites.recordsLoading
        }
        ListView {
            id: list
            objectName: "recordList"
            anchors.fill: parent
            visible: !root.invites.recordsLoading && root.invites.records.count > 0
            model: root.invites.records
            spacing: 10
            clip: true
            delegate: CommissionLogRow {
                width: list.width
                currencySymbol: root.invites.currencySymbol
                cardColor: root.cardColor
                cardBorder: root.cardBorder
            }
        }
        Column {
            objectName: "recordsEmpty"
            anchors.centerIn: parent
            spacing: 8
            visible: !root.invites.recordsLoading && root.invites.records.count === 0
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "\ue8b0"
                font.family: Theme.iconFont
                font.pixelSize: 52 * Theme.sizeScale
                color: Theme.alpha(Theme.onSurfaceVariant, 0.35)
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: L10n.text("panelNoCommissionLogs", L10n.revision)
                font.pixelSize: Theme.bodyProminent.pixelSize
                color: Theme.onSurfaceVariant
            }
            PanelTextButton {
                objectName: "recordsRefresh"
                anchors.horizontalCenter: parent.horizontalCenter
                glyph: "\ue5d5"
                label: L10n.text("panelRefresh", L10n.revision)
                onClicked: root.invites.fetchCommissionLogs(1)
            }
        }
    }

    Item {
        id: footer
        x: 20
        width: parent.width - 40
        height: 44
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8

        Text {
            id: coin
            anchors.verticalCenter: parent.verticalCenter
            text: "\ue263"
            font.family: Theme.iconFont
            font.pixelSize: 14 * Theme.sizeScale
            color: Theme.onSurfaceVariant
        }
        Text {
            objectName: "recordsCount"
            textFormat: Text.PlainText
            anchors.left: coin.right
            anchors.leftMargin: 6
            anchors.right: pager.left
            anchors.verticalCenter: parent.verticalCenter
            elide: Text.ElideRight
            text: L10n.text("panelTotalRecordsPrefix", L10n.revision) + " " + root.invites.recordsTotal + " "
                + L10n.text("panelRecordsSuffix", L10n.revision)
            font.pixelSize: Theme.bodyCompact.pixelSize
            color: Theme.onSurfaceVariant
        }
        Row {
            id: pager
            objectName: "recordsPager"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            visible: root.invites.totalPages > 1
            PagerArrowButton {
                objectName: "previousPage"
                glyph: "\ue5cb"
                enabled: root.invites.canPageBack
                onClicked: root.invites.previousRecordsPage()
            }
            Text {
                objectName: "pageText"
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: root.invites.recordsPage + " / " + root.invites.totalPages
                font.pixelSize: Theme.bodyCompact.pixelSize
                font.weight: Font.DemiBold
                color: Theme.onSurface
            }
            PagerArrowButton {
                objectName: "nextPage"
                glyph: "\ue5cc"
                enabled: root.invites.canPageForward
                onClicked: root.invites.nextRecordsPage()
            }
        }
    }
}
