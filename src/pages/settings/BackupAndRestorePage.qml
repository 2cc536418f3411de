pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantorel.Components
import Vantorel.Pages.Settings

// Backup and restore: the WebDAV binding and its remote actions, the local
// ones, and the restore strategy. The busy overlay covers the page while an
// action runs.
SettingsPageFrame {
    id: root
    objectName: "BackupAndRestorePage"

    readonly property BackupViewModel model: backup

    titleKey: "backupAndRestore"
    loading: backup.busy

    BackupViewModel { id: backup }

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: rows.implicitHeight + 16
        clip: true

        ColumnLayout {
            id: rows
            width: flick.width
            spacing: 0

            ListHeader { Layout.fillWidth: true; title: L10n.text("remote", L10n.revision) }

            // Unbound.
            RowLayout {
                objectName: "unboundRow"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 12
                Layout.bottomMargin: 12
                visible: !backup.bound
                spacing: 16

                AccountIcon {}
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: L10n.text("noInfo", L10n.revision)
                        font: Theme.bodyLarge
                        color: Theme.onSurface
                        elide: Text.ElideRight
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: L10n.text("pleaseBindWebDAV", L10n.revision)
                        font: Theme.bodyMedium
                        color: Theme.onSurfaceVariant
                        wrapMode: Text.Wrap
                    }
                }
                Button {
                    objectName: "bindButton"
                    text: L10n.text("bind", L10n.revision)
                    font: Theme.labelLarge
                    onClicked: backup.openForm()
                }
            }

            // Bound: the account, the connectivity mark and Edit.
            RowLayout {
                objectName: "boundRow"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 12
                Layout.bottomMargin: 12
                visible: backup.bound
                spacing: 16

                AccountIcon {}
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    TooltipText {
                        objectName: "boundUser"
                        Layout.fillWidth: true
                        text: backup.user
                        font: Theme.bodyLarge
                        color: Theme.onSurface
                    }
                    RowLayout {
                        spacing: 4
                        Text {
                            textFormat: Text.PlainText
                            text: L10n.text("connectivity", L10n.revision)
                            font: Theme.bodyMedium
                            color: Theme.onSurfaceVariant
                        }
                        AlignedSwitcher {
                            objectName: "connectivityMark"
                            Layout.preferredWidth: 12
                            Layout.preferredHeight: 12
                            key: backup.connectivity
                            sourceComponent: Component {
                                Item {
                                    objectName: backup.connectivity === 0 ? "checking" : backup.connectivity === 1 ? "reachable" : "unreachable"
                                    width: 12
                                    height: 12
                                    BusyIndicator {
                                        anchors.fill: parent
                                        padding: 0
                                        visible: backup.connectivity === 0
                                        running: visible
                                    }
                                    Rectangle {
                                        anchors.fill: parent
                                        radius: 6
                                        visible: backup.connectivity !== 0
                                        color: backup.connectivity === 1 ? "#4CAF50" : Theme.error
                                    }
                                }
                            }
                        }
                    }
                }
                Button {
                    objectName: "editButton"
                    text: L10n.text("edit", L10n.revision)
                    font: Theme.labelLarge
                    onClicked: backup.openForm()
                }
            }

            Item { Layout.preferredHeight: 4; visible: backup.bound }

            ListItem {
                objectName: "fileRow"
                Layout.fillWidth: true
                visible: backup.bound
                title: L10n.text("file", L10n.revision)
                subtitle: backup.fileName
                onTapped: backup.editFileName()
            }
            ListItem {
                objectName: "remoteBackupRow"
                Layout.fillWidth: true
                visible: backup.bound
                title: L10n.text("backup", L10n.revision)
                subtitle: L10n.text("remoteBackupDesc", L10n.revision)
                onTapped: backup.backupToWebDAV()
            }
            ListItem {
                objectName: "remoteRestoreRow"
                Layout.fillWidth: true
                visible: backup.bound
                title: L10n.text("restore", L10n.revision)
                subtitle: L10n.text("restoreFromWebDAVDesc", L10n.revision)
                onTapped: backup.restoreFromWebDAV()
            }

            ListHeader { Layout.fillWidth: true; title: L10n.text("local", L10n.revision) }
            ListItem {
                objectName: "localBackupRow"
                Layout.fillWidth: true
                title: L10n.text("backup", L10n.revision)
                subtitle: L10n.text("localBackupDesc", L10n.revision)
                onTapped: backup.backupToFile()
            }
            ListItem {
                objectName: "localRestoreRow"
                Layout.fillWidth: true
                title: L10n.text("restore", L10n.revision)
                subtitle: L10n.text("restoreFromFileDesc", L10n.revision)
                onTapped: backup.restoreFromFile()
            }

            ListHeader { Layout.fillWidth: true; title: L10n.text("options", L10n.revision) }
            ItemDelegate {
                objectName: "strategyRow"
                Layout.fillWidth: true
                leftPadding: 16
                rightPadding: 16
                background: Item {}
                onClicked: backup.chooseRestoreStrategy()
                contentItem: RowLayout {
                    spacing: 16
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: L10n.text("restoreStrategy", L10n.revision)
                        font: Theme.bodyLarge
                        color: Theme.onSurface
                        elide: Text.ElideRight
                    }
                    AppBarFilledButton {
                        objectName: "strategyButton"
                        text: backup.strategyLabel
                        onClicked: backup.chooseRestoreStrategy()
                    }
                }
            }
        }
    }

    component AccountIcon: Text {
        textFormat: Text.PlainText
        text: "account_circle"
        font.family: Theme.iconFont
        font.pixelSize: 24 * Theme.sizeScale
        color: Theme.onSurfaceVariant
    }
}
