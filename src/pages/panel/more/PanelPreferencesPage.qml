pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components
import Vantorel.Shell
import Vantorel.Pages.Settings
import Vantorel.Pages.Panel

// Theme mode, theme colour and language, through the same choices and
// setters as the theme page; a change made anywhere shows at once.
Item {
    id: root
    objectName: "PanelPreferencesPage"

    property RouteHandle closeRoute
    readonly property color cardColor: Theme.dark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(1, 1, 1, 0.75)
    readonly property color cardBorder: Theme.dark ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(0, 0, 0, 0.06)

    ThemeSettingsModel {
        id: theme
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    PanelPageHeader {
        id: header
        x: 16
        y: 16
        width: parent.width - 32
        title: L10n.text("panelPreferences", L10n.revision)
        titleFont: Theme.titlePage
        onBack: root.closeRoute?.close()
    }

    Flickable {
        id: list
        anchors.top: header.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        contentWidth: width
        contentHeight: body.height + 32
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: body
            x: 16
            y: 8
            width: list.width - 32
            spacing: 16

            // Theme mode.
            Rectangle {
                objectName: "themeModeCard"
                width: body.width
                height: modeContent.height + 40
                radius: 20
                color: root.cardColor
                border.width: 1.5
                border.color: root.cardBorder

                Item {
                    id: modeContent
                    x: 20
                    y: 20
                    width: parent.width - 40
                    height: Math.max(modeHeading.implicitHeight, modeStrip.height)

                    Column {
                        id: modeHeading
                        anchors.left: parent.left
                        anchors.right: modeStrip.left
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Text {
                            width: parent.width
                            text: L10n.text("themeMode", L10n.revision)
                            font.pixelSize: Theme.titleCompact.pixelSize
                            font.bold: true
                            color: Theme.onSurface
                            wrapMode: Text.Wrap
                        }
                        Text {
                            width: parent.width
                            text: L10n.text("themeDesc", L10n.revision)
                            font.pixelSize: Theme.bodyCompact.pixelSize
                            color: Theme.onSurfaceVariant
                            wrapMode: Text.Wrap
                        }
                    }
                    Rectangle {
                        id: modeStrip
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: modeRow.implicitWidth + 8
                        height: modeRow.implicitHeight + 8
                        radius: 14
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
                                    implicitWidth: 40
                                    implicitHeight: 36
                                    checked: modeButton.modelData.selected
                                    onClicked: theme.chooseMode(modeButton.index)
                                    background: Rectangle {
                                        radius: 10
                                        color: modeButton.checked ? Theme.surface : "transparent"
                                        border.width: modeButton.checked ? 1 : 0
                                        border.color: Theme.alpha(Theme.shadow, 0.12)
                                        Behavior on color { ColorAnimation { duration: 200 } }
                                    }
                                    contentItem: Text {
                                        textFormat: Text.PlainText
                                        text: modeButton.modelData.glyph
                                        font.family: Theme.iconFont
                                        font.pixelSize: 20 * Theme.sizeScale
                                        color: modeButton.checked ? Theme.primary : Theme.onSurfaceVariant
                                        horizontalAlignment: Text.AlignHCenter
                                        verticalAlignment: Text.AlignVCenter
                                        Behavior on color { ColorAnimation { duration: 200 } }
                                    }
                                }
                            }
                        }
                    }
                }
            }

            // Theme colour.
            Rectangle {
                objectName: "themeColorCard"
                width: body.width
                height: colorContent.height + 40
                radius: 20
                color: root.cardColor
                border.width: 1.5
                border.color: root.cardBorder

                Column {
                    id: colorContent
                    x: 20
                    y: 20
                    width: parent.width - 40
                    spacing: 16
                    Text {
                        text: L10n.text("themeColor", L10n.revision)
                        font.pixelSize: Theme.titleCompact.pixelSize
                        font.bold: true
                        color: Theme.onSurface
                    }
                    Flow {
                        id: chips
                        width: parent.width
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
                                    border.width: chip.checked ? 2.5 : 0
                                    border.color: "white"
                                    Behavior on border.width { NumberAnimation { duration: 200 } }
                                }
                                contentItem: Row {
                                    spacing: 6
                                    Text {
                                        textFormat: Text.PlainText
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: chip.modelData.name
                                        font.pixelSize: Theme.labelLarge.pixelSize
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
                }
            }

            // Language.
            Rectangle {
                objectName: "languageCard"
                width: body.width
                height: languageContent.height + 40
                radius: 20
                color: root.cardColor
                border.width: 1.5
                border.color: root.cardBorder

                Column {
                    id: languageContent
                    x: 20
                    y: 20
                    width: parent.width - 40
                    spacing: 18
                    Text {
                        text: L10n.text("language", L10n.revision)
                        font.pixelSize: Theme.titleCompact.pixelSize
                        font.bold: true
                        color: Theme.onSurface
                    }
                    Grid {
                        id: languages
                        width: parent.width
                        columns: 2
                        columnSpacing: 12
                        rowSpacing: 12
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
                                    radius: 14
                                    color: option.checked ? Theme.alpha(Theme.primary, 0.08) : root.cardColor
                                    border.width: option.checked ? 2 : 1
                                    border.color: option.checked ? Theme.primary : root.cardBorder
                                    Behavior on color { ColorAnimation { duration: 200 } }
                                    Behavior on border.color { ColorAnimation { duration: 200 } }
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
                                            font.pixelSize: Theme.titleLarge.pixelSize
                                        }
                                        Text {
                                            objectName: "languageName"
                                            textFormat: Text.PlainText
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: option.modelData.name
                                            font.pixelSize: Theme.bodyProminent.pixelSize
                                            font.bold: option.checked
                                            color: option.checked ? Theme.primary : Theme.onSurface
                                            Behavior on color { ColorAnimation { duration: 200 } }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
