pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components
import Vantorel.Pages.Profiles

// One profile's card: its label, usage and last update, selected while it is
// the current profile; progress in place of the menu while it is refreshed.
CommonCard {
    id: root

    required property string key
    required property string label
    required property bool current
    required property bool isFile
    required property real upload
    required property real download
    required property real total
    required property real expire
    required property string timeText
    required property bool updating
    property ProfilesViewModel page: null

    objectName: "profileCard_" + root.key
    type: CommonCard.Type.Plain
    isSelected: root.current
    implicitHeight: row.implicitHeight + 24
    onClicked: root.page.select(root.key)

    Item {
        id: row
        x: 16
        y: 12
        width: root.width - 24
        implicitHeight: Math.max(texts.implicitHeight, 40)

        Column {
            id: texts
            width: row.width - trailing.width - 8
            spacing: 6

            Text {
                objectName: "profileLabel"
                textFormat: Text.PlainText
                width: parent.width
                text: root.label
                font: Theme.titleMedium
                color: Theme.onSurface
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            SubscriptionUsageBar {
                objectName: "usageBar"
                width: parent.width
                upload: root.upload
                download: root.download
                total: root.total
                expire: root.expire
            }
            Text {
                objectName: "timeText"
                textFormat: Text.PlainText
                width: parent.width
                visible: root.timeText !== ""
                text: root.timeText
                font: Theme.labelSmall
                color: Theme.onSurfaceVariant
                opacity: root.isFile ? 0.8 : 0.6
                elide: Text.ElideRight
            }
        }

        // Progress in place of the menu while the profile is refreshed; the
        // two fade and scale into each other.
        Item {
            id: trailing
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40

            BusyIndicator {
                objectName: "profileProgress"
                anchors.centerIn: parent
                width: 28
                height: 28
                running: root.updating
                visible: opacity > 0
                opacity: root.updating ? 1 : 0
                scale: root.updating ? 1 : 0.4
                Behavior on opacity { NumberAnimation { duration: Theme.durationMedium } }
                Behavior on scale { NumberAnimation { duration: Theme.durationMedium } }
            }

            CommonPopupBox {
                id: menu
                anchors.fill: parent
                visible: opacity > 0
                enabled: !root.updating
                opacity: root.updating ? 0 : 1
                scale: root.updating ? 0.4 : 1
                popup: Qt.createComponent(Qt.resolvedUrl("ProfileMenu.qml"))
                popupProperties: ({ page: root.page, key: root.key, isFile: root.isFile })
                Behavior on opacity { NumberAnimation { duration: Theme.durationMedium } }
                Behavior on scale { NumberAnimation { duration: Theme.durationMedium } }

                AppBarIconButton {
                    objectName: "profileMenuButton"
                    iconText: "more_vert"
                    onClicked: menu.open(Qt.point(0, 0))
                }
            }
        }
    }
}
