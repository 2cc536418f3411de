pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components
import Vantorel.Shell
import Vantorel.Pages.Panel

// The service's announcements, one card each; refresh by the button or a pull.
Item {
    id: root
    objectName: "AnnouncementsPage"

    property RouteHandle closeRoute
    readonly property AnnouncementsModel model: notices
    property real spinAngle

    function close() {
        if (root.closeRoute)
            root.closeRoute.close()
    }

    AnnouncementsModel { id: notices }

    NumberAnimation on spinAngle {
        from: 0
        to: 360
        duration: 1000
        loops: Animation.Infinite
        running: notices.loading
        onRunningChanged: if (!running) root.spinAngle = 0
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    PanelPageHeader {
        id: header
        x: 12
        width: parent.width - 24
        height: 64
        plainButtons: true
        title: L10n.text("panelAnnouncementTitle", L10n.revision)
        onBack: root.close()
        AuthIconButton {
            id: refreshButton
            objectName: "refreshButton"
            glyph: "\ue5d5"
            onClicked: notices.refresh()
            contentItem: Text {
                textFormat: Text.PlainText
                text: refreshButton.glyph
                rotation: root.spinAngle
                font.family: Theme.iconFont
                font.pixelSize: 22 * Theme.sizeScale
                color: Theme.onSurface
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }

    Item {
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        BusyIndicator {
            objectName: "loadingSpinner"
            anchors.centerIn: parent
            running: opacity > 0
            opacity: notices.loading && notices.count === 0 ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 400 } }
        }

        PullToRefreshFlickable {
            id: body
            objectName: "announcementList"
            anchors.fill: parent
            refreshing: notices.loading
            onPulled: notices.refresh()
            contentHeight: Math.max(cards.implicitHeight + 32, height + 1)
            opacity: !notices.loading || notices.count > 0 ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 400 } }

            Column {
                id: cards
                x: 16
                y: 8
                width: body.width - 32
                spacing: 16
                Repeater {
                    model: notices
                    delegate: AnnouncementCard {
                        width: cards.width
                    }
                }
            }
        }
    }
}
