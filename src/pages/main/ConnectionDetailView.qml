pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// The details of one connection or request: label and value rows, the
// values selectable, and its proxy chains as chips at the end.
SheetScaffold {
    id: root

    // [{ key, label, value }] of the rows that apply.
    property var rows: []
    property var chains: []
    property string chainsLabel: ""

    objectName: "connectionDetails"

    Flickable {
        width: root.bodyWidth
        height: root.bottomSheet ? rowColumn.implicitHeight : root.bodyHeight
        contentHeight: rowColumn.implicitHeight
        clip: true

        Column {
            id: rowColumn
            width: root.bodyWidth
            topPadding: 12
            bottomPadding: 12

            Repeater {
                model: root.rows
                delegate: Item {
                    id: detail
                    required property var modelData
                    objectName: "detail-" + detail.modelData.key
                    width: rowColumn.width
                    implicitHeight: Math.max(label.implicitHeight, value.implicitHeight) + 16

                    Text {
                        id: label
                        x: 16
                        y: 8
                        text: detail.modelData.label
                        textFormat: Text.PlainText
                        font: Theme.bodyLarge
                        color: Theme.onSurface
                    }
                    TextEdit {
                        id: value
                        objectName: "detailValue"
                        x: label.x + label.implicitWidth + 16
                        y: 8
                        width: detail.width - x - 16
                        readOnly: true
                        selectByMouse: true
                        textFormat: TextEdit.PlainText
                        wrapMode: TextEdit.Wrap
                        horizontalAlignment: TextEdit.AlignRight
                        text: detail.modelData.value
                        font: Theme.bodyLarge
                        color: Theme.onSurfaceVariant
                    }
                }
            }
            Item {
                objectName: "detail-proxyChains"
                width: rowColumn.width
                implicitHeight: Math.max(chainsTitle.implicitHeight, chainFlow.implicitHeight) + 16

                Text {
                    id: chainsTitle
                    x: 16
                    y: 8
                    text: root.chainsLabel
                    textFormat: Text.PlainText
                    font: Theme.bodyLarge
                    color: Theme.onSurface
                }
                Flow {
                    id: chainFlow
                    x: chainsTitle.x + chainsTitle.implicitWidth + 16
                    y: 8
                    width: parent.width - x - 16
                    spacing: 8
                    layoutDirection: Qt.RightToLeft
                    Repeater {
                        model: root.chains
                        delegate: ActionChip {
                            required property string modelData
                            label: modelData
                        }
                    }
                }
            }
        }
    }
}
