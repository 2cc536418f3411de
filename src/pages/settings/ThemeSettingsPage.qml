pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vantorel.Components
import Vantorel.Pages.Settings

// The appearance: the mode buttons, the accent palette and the language
// grid. Each tap stores its choice; the whole app follows at once.
SettingsPageFrame {
    id: root
    objectName: "ThemeSettingsPage"

    titleKey: "theme"

    ThemeSettingsModel { id: theme }

    Flickable {
        id: list
        anchors.fill: parent
        clip: true
        contentHeight: body.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: body
            x: 16
            y: 16
            width: list.width - 32

            Item {
                width: body.width
                implicitHeight: Math.max(heading.implicitHeight, modeBox.height)

                Column {
                    id: heading
                    anchors.left: parent.left
                    anchors.right: modeBox.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        width: parent.width
                        text: L10n.text("themeMode", L10n.revision)
                        font.pixelSize: 18 * Theme.sizeScale
                        font.bold: true
                        color: Theme.onSurface
                        wrapMode: Text.Wrap
                    }
                    Text {
                        width: parent.width
                        text: L10n.text("themeDesc", L10n.revision)
                        font.pixelSize: 14 * Theme.sizeScale
                        color: Theme.onSurfaceVariant
                        wrapMode: Text.Wrap
                    }
                }

                Rectangle {
                    id: modeBox
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: modeRow.implicitWidth + 8
                    height: modeRow.implicitHeight + 8
                    radius: 12
                    color: Theme.surfaceContainerHigh

                    Row {
                        id: modeRow
                        x: 4
                        y: 4
                        spacing: 4
                        Repeater {
                            model: theme.modes
                            delegate: AbstractButton {
                                id: modeButton
                                required property var modelData
                                required property int index
                                objectName: "mode_" + modeButton.modelData.mode
                                implicitWidth: 36
                                implicitHeight: 36
                                checked: modeButton.modelData.selected
                                onClicked: theme.chooseMode(modeButton.index)
                                background: Rectangle {
                                    radius: 9
                                    color: modeButton.checked ? Theme.surface : "transparent"
                                }
                                contentItem: Text {
                                    textFormat: Text.PlainText
                                    text: modeButton.modelData.glyph
                                    font.family: Theme.iconFont
                                    font.pixelSize: 20 * Theme.sizeScale
                                    color: modeButton.checked ? Theme.primary : Theme.onSurfaceVariant
                                    horizontalAlignment: Text.AlignHCenter
                                    verticalAlignment: Text.AlignVCenter
                                }
                            }
                        }
                    }
                }
            }

            Item { width: 1; height: 24 }

            Flow {
                id: chips
                width: body.width
                spacing: 10
                Repeater {
                    model: theme.palette
                    delegate: AbstractButton {
                        id: chip
                        required property var modelData
                        required property int index
                        objectName: "chip_" + chip.modelData.name
                        checked: chip.modelData.selected
                        implicitHeight: 40
                        leftPadding: 16
                        rightPadding: 16
                        implicitWidth: chip.implicitContentWidth + chip.leftPadding + chip.rightPadding
                        onClicked: theme.chooseColor(chip.index)
                        background: Rectangle {
                            radius: height / 2
                            color: chip.modelData.color
                            border.width: chip.checked ? 2 : 0
                            border.color: "white"
                        }
                        contentItem: Row {
                            spacing: 6
                            Text {
                                textFormat: Text.PlainText
                                anchors.verticalCenter: parent.verticalCenter
                                text: chip.modelData.name
                                font.pixelSize: 14 * Theme.sizeScale
                                font.weight: Font.DemiBold
                                color: "white"
                            }
                            Text {
                                objectName: "chipCheck"
                                anchors.verticalCenter: parent.verticalCenter
                                visible: chip.checked
                                text: "\ue5ca"
                                font.family: Theme.iconFont
                                font.pixelSize: 18 * Theme.sizeScale
                                color: "white"
                            }
                        }
                    }
                }
            }

            Item { width: 1; height: 32 }
            Rectangle { width: body.width; height: 1; color: Theme.outlineVariant }
            Item { width: 1; height: 28 }

            Text {
                width: body.width
                text: L10n.text("language", L10n.revision)
                font.pixelSize: 18 * Theme.sizeScale
                font.bold: true
                color: Theme.onSurface
            }
            Text {
                width: body.width
                // Fixed, as the language names are: readable in any language.
                text: "Select your preferred language"
                font.pixelSize: 14 * Theme.sizeScale
                color: Theme.onSurfaceVariant
                wrapMode: Text.Wrap
            }

            Item { width: 1; height: 20 }

            Grid {
                id: languages
                width: body.width
                columns: 2
                columnSpacing: 14
                rowSpacing: 14
                Repeater {
                    model: theme.languages
                    delegate: AbstractButton {
                        id: option
                        required property var modelData
                        required property int index
                        objectName: "language_" + option.index
                        checked: option.modelData.selected
                        width: (languages.width - languages.columnSpacing) / 2
                        implicitHeight: 56
                        onClicked: theme.chooseLanguage(option.index)
                        background: Rectangle {
                            radius: 12
                            color: option.checked ? Theme.alpha(Theme.primary, 0.08) : "transparent"
                            border.width: option.checked ? 2 : 1
                            border.color: option.checked ? Theme.primary : Theme.alpha(Theme.outline, 0.3)
                        }
                        contentItem: Item {
                            Row {
                                anchors.centerIn: parent
                                spacing: 10
                                Image {
                                    anchors.verticalCenter: parent.verticalCenter
                                    visible: option.modelData.flagImage !== ""
                                    height: 22
                                    width: Math.round(height * 4 / 3)
                                    fillMode: Image.PreserveAspectFit
                                    smooth: true
                                    source: option.modelData.flagImage
                                }
                                EmojiText {
                                    anchors.verticalCenter: parent.verticalCenter
                                    visible: option.modelData.flagImage === ""
                                    plainText: option.modelData.flag
                                    font.pixelSize: 22 * Theme.sizeScale
                                }
                                Text {
                                    objectName: "languageName"
                                    textFormat: Text.PlainText
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: option.modelData.name
                                    font.pixelSize: 16 * Theme.sizeScale
                                    font.weight: option.checked ? Font.Bold : Font.Medium
                                    color: Theme.onSurface
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
