pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components
import Vantorel.Shell
import Vantorel.Pages.Panel

// "Invite Friends": four tabs over one swipeable page view (overview, invite
// codes, commission actions, commission records), with the spinner or the
// error view in place of the page view while they apply.
FocusScope {
    id: root
    objectName: "InvitesPage"

    property RouteHandle closeRoute
    readonly property InvitesModel model: invites
    readonly property color cardColor: Theme.dark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(1, 1, 1, 0.75)
    readonly property color cardBorder: Theme.dark ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(0, 0, 0, 0.06)

    InvitesModel {
        id: invites
    }

    Connections {
        target: invites
        function onPageRequested(index: int, animated: bool) {
            pager.moveTo(index, animated)
        }
    }

    PanelPageHeader {
        id: header
        x: 16
        y: 8
        width: parent.width - 32
        height: 52
        title: L10n.text("panelReferralTitle", L10n.revision)
        titleFont: Theme.titlePage
        onBack: if (root.closeRoute) root.closeRoute.close()
        PanelHeaderIconButton {
            objectName: "refreshButton"
            glyph: "\ue5d5"
            backgroundColor: root.cardColor
            borderColor: root.cardBorder
            onClicked: invites.refresh()
        }
    }

    Rectangle {
        id: tabRow
        objectName: "tabRow"
        anchors.top: header.bottom
        anchors.topMargin: 12
        x: 16
        width: parent.width - 32
        height: 48
        radius: 20
        color: root.cardColor
        border.width: 1.5
        border.color: root.cardBorder

        Row {
            anchors.fill: parent
            Repeater {
                model: ["panelOverview", "panelMyInvites", "panelCommissionActions", "panelCommissionLogs"]
                delegate: AbstractButton {
                    id: tab
                    required property string modelData
                    required property int index
                    readonly property bool selected: invites.tabIndex === tab.index
                    objectName: "tab" + tab.index
                    width: tabRow.width / 4
                    height: tabRow.height
                    focusPolicy: Qt.NoFocus
                    onClicked: invites.selectTab(tab.index)
                    background: null
                    contentItem: Item {
                        Text {
                            objectName: "tabLabel"
                            textFormat: Text.PlainText
                            anchors.centerIn: parent
                            width: parent.width - 8
                            horizontalAlignment: Text.AlignHCenter
                            elide: Text.ElideRight
                            text: L10n.text(tab.modelData, L10n.revision)
                            font.pixelSize: Theme.bodyCompact.pixelSize
                            font.weight: tab.selected ? Font.Bold : Font.Medium
                            color: tab.selected ? Theme.primary : Theme.onSurfaceVariant
                            Behavior on color { ColorAnimation { duration: 200 } }
                        }
                        Rectangle {
                            objectName: "tabBar"
                            anchors.horizontalCenter: parent.horizontalCenter
                            anchors.bottom: parent.bottom
                            anchors.bottomMargin: 6
                            width: tab.selected ? 32 : 0
                            height: 3
                            radius: 1.5
                            color: Theme.primary
                            Behavior on width {
                                NumberAnimation { duration: 250; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.0, 0.0, 0.58, 1.0, 1.0, 1.0] }
                            }
                        }
                    }
                }
            }
        }
    }

    Item {
        id: body
        anchors.top: tabRow.bottom
        anchors.topMargin: 16
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        BusyIndicator {
            objectName: "spinner"
            anchors.centerIn: parent
            visible: invites.loading
            running: invites.loading
        }

        Column {
            objectName: "errorView"
            anchors.centerIn: parent
            width: parent.width - 48
            spacing: 8
            visible: !invites.loading && invites.errorText !== ""
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "\ue000"
                font.family: Theme.iconFont
                font.pixelSize: 48 * Theme.sizeScale
                color: Theme.error
            }
            Text {
                objectName: "errorText"
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: invites.errorText
                font.pixelSize: Theme.bodyProminent.pixelSize
                color: Theme.error
            }
            PanelTextButton {
                objectName: "retryButton"
                anchors.horizontalCenter: parent.horizontalCenter
                glyph: "\ue5d5"
                label: L10n.text("panelRetry", L10n.revision)
                onClicked: invites.loadInviteData(false)
            }
        }

        // Kept while the spinner shows, so it keeps its page.
        Flickable {
            id: pager
            objectName: "pager"
            anchors.fill: parent
            visible: !invites.loading && invites.errorText === ""
            contentWidth: width * 4
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.DragAndOvershootBounds
            clip: true
            onDragEnded: invites.swipeEnded(pager.contentX / pager.width, pager.horizontalVelocity)
            // A wheel or trackpad scroll moves it without a drag: it rests on
            // a page once the scrolling pauses.
            onContentXChanged: if (!pager.dragging && !slide.running) settle.restart()
            onWidthChanged: pager.contentX = invites.tabIndex * pager.width

            function moveTo(index: int, animated: bool) {
                pager.cancelFlick()
                slide.stop()
                slide.to = index * pager.width
                if (animated)
                    slide.start()
                else
                    pager.contentX = slide.to
            }

            PageTimer {
                id: settle
                interval: 150
                onTriggered: if (!pager.dragging && !slide.running) invites.scrollEnded(pager.contentX / pager.width)
            }

            NumberAnimation {
                id: slide
                target: pager
                property: "contentX"
                duration: 300
                easing.type: Easing.BezierSpline
                easing.bezierCurve: [0.42, 0.0, 0.58, 1.0, 1.0, 1.0]
            }

            Row {
                InviteOverviewTab {
                    width: pager.width
                    height: pager.height
                    invites: invites
                    cardColor: root.cardColor
                    cardBorder: root.cardBorder
                }
                InviteCodesTab {
                    width: pager.width
                    height: pager.height
                    invites: invites
                    cardColor: root.cardColor
                    cardBorder: root.cardBorder
                }
                CommissionActionsTab {
                    width: pager.width
                    height: pager.height
                    invites: invites
                }
                CommissionLogsTab {
                    width: pager.width
                    height: pager.height
                    invites: invites
                    cardColor: root.cardColor
                    cardBorder: root.cardBorder
                }
            }
        }
    }
}
