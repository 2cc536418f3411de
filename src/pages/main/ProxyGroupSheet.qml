pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Main

// The sheet of all shown groups: one chip per group, the current one
// selected; a chip makes its group current and closes the sheet.
SheetScaffold {
    id: root
    objectName: "groupSheet"

    title: L10n.text("proxyGroup", L10n.revision)

    ProxiesViewModel {
        id: viewModel
    }

    Flow {
        width: root.bodyWidth
        padding: 16
        spacing: 8
        Repeater {
            model: viewModel.groupNames
            delegate: OptionChip {
                id: chip
                required property string modelData
                objectName: "groupChip:" + chip.modelData
                label: chip.modelData
                isSelected: chip.modelData === viewModel.currentGroupName
                onClicked: {
                    if (viewModel.chooseGroup(chip.modelData))
                        root.route?.close();
                }
            }
        }
    }
}
