pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Vantorel.Components

// A card header: icon and label, and right-aligned actions when given.
Item {
    id: root

    property string label: ""
    property string icon: ""
    property real bottomPaddingOverride: -1
    default property alias actions: actionRow.data
    readonly property bool hasActions: actionRow.children.length > 0
    readonly property real verticalPadding: Theme.infoPadding - (root.hasActions ? 8 * Theme.shrinkScale : 0)

    implicitHeight: row.implicitHeight + root.verticalPadding
                    + (root.bottomPaddingOverride >= 0 ? root.bottomPaddingOverride : root.verticalPadding)

    RowLayout {
        id: row
        x: Theme.infoPadding
        y: root.verticalPadding
        width: root.width - 2 * Theme.infoPadding
        spacing: 8
        Text {
            textFormat: Text.PlainText
            visible: root.icon.length > 0
            text: root.icon
            font.family: Theme.iconFont
            font.pixelSize: 20 * Theme.sizeScale
            color: Theme.onSurfaceVariant
        }
        TooltipText {
            Layout.fillWidth: true
            text: root.label
            font: Theme.titleSmall
            color: Theme.onSurfaceVariant
            maximumLineCount: 2
        }
        Row {
            id: actionRow
            Layout.preferredHeight: root.hasActions ? Theme.titleSmallHeight + 32 * Theme.sizeScale : 0
            spacing: 4
        }
    }
}
