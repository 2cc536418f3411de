pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components
import Vantorel.Pages.Settings

// The four geodata files: each with its size and age, its download address,
// Edit and Sync (a spinner in its place while the core downloads).
SettingsPageFrame {
    id: root
    objectName: "ExternalResourcesPage"

    titleKey: "resources"

    ExternalResourcesModel { id: geo }

    component GlyphButton: Button {
        id: button
        property string glyph
        contentItem: Row {
            spacing: 6
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: button.glyph
                font.family: Theme.iconFont
                font.pixelSize: 18 * Theme.sizeScale
                color: Theme.primary
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                font: Theme.labelLarge
                color: Theme.primary
            }
        }
    }

    Flickable {
        id: list
        anchors.fill: parent
        clip: true
        contentHeight: blocks.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: blocks
            x: 16
            y: 8
            width: list.width - 32

            Repeater {
                model: geo.blocks
                delegate: Column {
                    id: block
                    required property var modelData
                    required property int index
                    objectName: "resource_" + block.modelData.label
                    width: blocks.width
                    spacing: 6
                    topPadding: 16
                    bottomPadding: 16

                    Rectangle {
                        visible: block.index > 0
                        width: block.width
                        height: 1
                        color: Theme.outlineVariant
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: block.modelData.label
                        font.pixelSize: 18 * Theme.sizeScale
                        font.bold: true
                        color: Theme.onSurface
                    }
                    Text {
                        objectName: "fileLine"
                        textFormat: Text.PlainText
                        visible: block.modelData.address !== ""
                        width: block.width
                        height: Theme.bodyMediumHeight
                        text: block.modelData.fileLine
                        font: Theme.bodyMedium
                        color: Theme.onSurfaceVariant
                    }
                    Text {
                        objectName: "address"
                        textFormat: Text.PlainText
                        visible: block.modelData.address !== ""
                        width: block.width
                        text: block.modelData.address
                        font.pixelSize: 12 * Theme.sizeScale
                        color: Theme.alpha(Theme.onSurface, 0.6)
                        wrapMode: Text.WrapAnywhere
                    }
                    Flow {
                        visible: block.modelData.address !== ""
                        width: block.width
                        spacing: 12
                        GlyphButton {
                            objectName: "editButton"
                            glyph: "edit"
                            text: L10n.text("edit", L10n.revision)
                            onClicked: geo.edit(block.index)
                        }
                        GlyphButton {
                            objectName: "syncButton"
                            glyph: "sync"
                            visible: !block.modelData.updating
                            text: L10n.text("sync", L10n.revision)
                            onClicked: geo.sync(block.index)
                        }
                        BusyIndicator {
                            objectName: "syncProgress"
                            visible: block.modelData.updating
                            running: block.modelData.updating
                            width: 32
                            height: 32
                        }
                    }
                }
            }
        }
    }
}
