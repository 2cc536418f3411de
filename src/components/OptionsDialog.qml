pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components

// One radio row per option; choosing one closes the dialog with it.
CommonDialog {
    id: root

    required property OverlayRoute route
    required property OptionsDialogModel model

    title: root.model.title
    contentPadding: 16

    ListView {
        id: list
        objectName: "options"
        width: parent.width
        height: Math.min(list.contentHeight, 360)
        clip: true
        model: root.model.labels
        Component.onCompleted: list.positionViewAtIndex(root.model.currentIndex, ListView.Contain)

        delegate: RadioDelegate {
            required property string modelData
            required property int index
            objectName: "option" + index
            width: ListView.view.width
            text: modelData
            font: Theme.bodyLarge
            checked: index === root.model.currentIndex
            onClicked: root.model.choose(index)
        }
    }
}
