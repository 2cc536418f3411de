pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import Vantorel.Components
import Vantorel.Pages.Main

// The core's proxy and rule providers, with update all, update one and
// load-from-file.
SheetScaffold {
    id: root

    objectName: "providersView"
    title: view.title
    actions: [
        AppBarIconButton {
            objectName: "updateAll"
            iconText: "\ue627"
            onClicked: view.updateAll()
        }
    ]

    ProvidersViewModel { id: view }

    FileDialog {
        id: picker
        property string providerName: ""
        fileMode: FileDialog.OpenFile
        currentFolder: view.downloadsFolder
        onAccepted: view.sideLoadFile(picker.providerName, picker.selectedFile)
    }

    Flickable {
        width: root.bodyWidth
        height: root.bottomSheet ? sectionColumn.implicitHeight : root.bodyHeight
        contentHeight: sectionColumn.implicitHeight
        clip: true

        Column {
            id: sectionColumn
            width: root.bodyWidth
            bottomPadding: 16

            Repeater {
                model: view.sections
                delegate: Column {
                    id: section
                    required property var modelData
                    readonly property real headerScale: Math.min(1, (Theme.textScale - 1) / 2 + 1)
                    objectName: "section-" + section.modelData.key
                    width: sectionColumn.width

                    Text {
                        textFormat: Text.PlainText
                        width: section.width
                        leftPadding: 16 * section.headerScale
                        topPadding: 24 * section.headerScale
                        rightPadding: 8 * section.headerScale
                        bottomPadding: 8 * section.headerScale
                        text: section.modelData.title
                        font: Theme.titleMedium
                        color: Theme.onSurface
                        elide: Text.ElideRight
                    }

                    Repeater {
                        model: section.modelData.providers
                        delegate: Item {
                            id: row
                            required property var modelData
                            objectName: "provider-" + row.modelData.name
                            width: section.width
                            implicitHeight: card.implicitHeight + 12

                            CommonCard {
                                id: card
                                x: 16
                                y: 6
                                width: row.width - 32
                                type: CommonCard.Type.Filled
                                radius: 20
                                pressable: false

                                Column {
                                    width: card.width
                                    leftPadding: 16
                                    rightPadding: 16
                                    topPadding: 16
                                    bottomPadding: 16

                                    Text {
                                        objectName: "providerName"
                                        textFormat: Text.PlainText
                                        width: card.width - 32
                                        text: row.modelData.name
                                        font: Theme.bodyLarge
                                        color: Theme.onSurface
                                        elide: Text.ElideRight
                                    }
                                    Item { width: 1; height: 4 }
                                    Text {
                                        objectName: "providerInfo"
                                        textFormat: Text.PlainText
                                        visible: row.modelData.infoText.length > 0
                                        width: card.width - 32
                                        text: row.modelData.infoText
                                        font: Theme.bodyMedium
                                        color: Theme.onSurfaceVariant
                                        elide: Text.ElideRight
                                    }
                                    Item { width: 1; height: 4 }
                                    SubscriptionUsageBar {
                                        visible: row.modelData.hasSubscription && row.modelData.total > 0
                                        width: card.width - 32
                                        upload: row.modelData.upload
                                        download: row.modelData.download
                                        total: row.modelData.total
                                        expire: row.modelData.expire
                                    }
                                    Item { width: 1; height: 8 }
                                    Flow {
                                        width: card.width - 32
                                        spacing: 12

                                        ActionItem {
                                            objectName: "uploadChip"
                                            label: L10n.text("upload", L10n.revision)
                                            avatar: "\ue2c6"
                                            onChipPressed: {
                                                picker.providerName = row.modelData.name
                                                picker.open()
                                            }
                                        }
                                        ActionItem {
                                            objectName: "syncChip"
                                            visible: row.modelData.canSync && !row.modelData.updating
                                            label: L10n.text("sync", L10n.revision)
                                            avatar: "\ue627"
                                            onChipPressed: view.sync(row.modelData.name)
                                        }
                                        BusyIndicator {
                                            id: progress
                                            objectName: "syncProgress"
                                            visible: row.modelData.canSync && row.modelData.updating
                                            running: progress.visible
                                            width: 30
                                            height: 30
                                        }
                                    }
                                    Item { width: 1; height: 4 }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
