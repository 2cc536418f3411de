import QtQuick
import Vantorel.Shell

// A page pushed over the home shell lies over the app's gradient, like the root view.
Item {
    id: root

    default property alias content: holder.data

    AppBackground {
        anchors.fill: parent
    }
    Item {
        id: holder
        anchors.fill: parent
    }
}
