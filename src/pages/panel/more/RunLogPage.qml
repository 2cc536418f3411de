pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components
import Vantorel.Shell
import Vantorel.Pages.Panel

// The end of the debug log as entries, issues only or all; reload, copy,
// export and clear from the header.
Item {
    id: root
    objectName: "RunLogPage"

    property RouteHandle closeRoute
    readonly property RunLogModel model: runLog

    RunLogModel {
        id: runLog
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    PanelPageHeader {
        id: header
        x: 24
        y: 16
        width: parent.width - 48
        height: 44
        onBack: root.closeRoute?.close()

        PanelHeaderIconButton {
            objectName: "reloadButton"
            glyph: "\ue5d5"
            ToolTip.visible: hovered
            ToolTip.text: L10n.text("panelRetry", L10n.revision)
            onClicked: runLog.reload()
        }
        PanelHeaderIconButton {
            objectName: "copyButton"
            glyph: "\ue14d"
            ToolTip.visible: hovered
            ToolTip.text: L10n.text("copy", L10n.revision)
            onClicked: runLog.copy()
        }
        PanelHeaderIconButton {
            objectName: "exportButton"
            glyph: "\ue9fc"
            enabled: !runLog.busy
            ToolTip.visible: hovered
            ToolTip.text: L10n.text("exportDebugLog", L10n.revision)
            onClicked: runLog.exportLog()
        }
        PanelHeaderIconButton {
            objectName: "clearButton"
            glyph: "\ue872"
            enabled: !runLog.busy
            ToolTip.visible: hovered
            ToolTip.text: L10n.text("clearDebugLog", L10n.revision)
            iconColor: Theme.error
            onClicked: runLog.clear()
        }
    }

    Text {
        id: title
        x: 24
        anchors.top: header.bottom
        anchors.topMargin: 16
        text: L10n.text("panelRunLog", L10n.revision)
        font.pixelSize: Theme.headlineMedium.pixelSize
        font.bold: true
        color: Theme.onSurface
    }

    Row {
        id: filters
        x: 24
        anchors.top: title.bottom
        anchors.topMargin: 12
        width: parent.width - 48
        spacing: 8

        FilterChip {
            objectName: "issuesChip"
            label: L10n.text("panelRunLogFilterIssues", L10n.revision)
            selected: runLog.issuesOnly
            onTapped: runLog.issuesOnly = true
        }
        FilterChip {
            objectName: "allChip"
            label: L10n.text("panelRunLogFilterAll", L10n.revision)
            selected: !runLog.issuesOnly
            onTapped: runLog.issuesOnly = false
        }
    }
    Text {
        objectName: "entryCount"
        textFormat: Text.PlainText
        anchors.right: parent.right
        anchors.rightMargin: 24
        anchors.verticalCenter: filters.verticalCenter
        text: runLog.count
        font.pixelSize: Theme.bodySmall.pixelSize
        color: Theme.onSurfaceVariant
    }

    Item {
        id: body
        anchors.top: filters.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        BusyIndicator {
            objectName: "loadingSpinner"
            anchors.centerIn: parent
            visible: runLog.loading
            running: runLog.loading
        }
        Text {
            objectName: "emptyText"
            anchors.centerIn: parent
            visible: !runLog.loading && runLog.count === 0
            text: L10n.text("panelRunLogEmpty", L10n.revision)
            color: Theme.onSurfaceVariant
        }
        ListView {
            id: list
            objectName: "entryList"
            anchors.fill: parent
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            visible: !runLog.loading && runLog.count > 0
            clip: true
            spacing: 8
            bottomMargin: 24
            boundsBehavior: Flickable.StopAtBounds
            model: runLog.entries
            ScrollBar.vertical: CommonScrollbar {}
            delegate: Item {
                id: row
                required property string firstLine
                required property string rest
                required property string level
                width: list.width
                height: card.height
                RunLogEntryView {
                    id: card
                    objectName: "entry"
                    width: row.width
                    firstLine: row.firstLine
                    rest: row.rest
                    level: row.level
                }
            }
        }
    }

    component FilterChip: Rectangle {
        id: chip
        property string label
        property bool selected
        signal tapped()
        width: chipText.implicitWidth + 28
        height: 32
        radius: 8
        color: chip.selected ? Theme.secondaryContainer : "transparent"
        border.width: 1
        border.color: chip.selected ? Theme.secondaryContainer : Theme.outlineVariant
        Text {
            id: chipText
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: chip.label
            font.pixelSize: Theme.bodyMedium.pixelSize
            color: chip.selected ? Theme.onSecondaryContainer : Theme.onSurfaceVariant
        }
        MouseArea {
            anchors.fill: parent
            onClicked: if (!chip.selected) chip.tapped()
        }
    }
}
