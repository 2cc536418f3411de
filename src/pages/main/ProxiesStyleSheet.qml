pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Main

// The proxies page's presentation: one row of choice chips per stored field.
SheetScaffold {
    id: root

    objectName: "proxiesStyleSheet"
    title: sheet.title

    ProxiesStyleSheetModel { id: sheet }

    Flickable {
        width: root.bodyWidth
        height: root.bottomSheet ? sectionColumn.implicitHeight : root.bodyHeight
        contentHeight: sectionColumn.implicitHeight
        clip: true

        Column {
            id: sectionColumn
            width: root.bodyWidth
            bottomPadding: 32

            Repeater {
                model: sheet.sections
                delegate: Column {
                    id: section
                    required property var modelData
                    objectName: "section-" + section.modelData.key
                    width: sectionColumn.width

                    ListHeader {
                        width: section.width
                        title: section.modelData.title
                    }
                    Flickable {
                        width: section.width
                        height: chipRow.implicitHeight
                        contentWidth: chipRow.implicitWidth
                        flickableDirection: Flickable.HorizontalFlick
                        clip: true

                        Row {
                            id: chipRow
                            leftPadding: 16
                            rightPadding: 16
                            topPadding: 4
                            bottomPadding: 12
                            spacing: section.modelData.spacing

                            Repeater {
                                model: section.modelData.options
                                delegate: OptionChip {
                                    id: chip
                                    required property var modelData
                                    objectName: "chip-" + section.modelData.field + "-" + chip.modelData.name
                                    label: chip.modelData.label
                                    iconText: chip.modelData.icon
                                    isSelected: chip.modelData.selected
                                    onClicked: sheet.choose(section.modelData.field, chip.modelData.name)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
