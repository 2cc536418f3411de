import QtQuick
import QtQuick.Controls
import Vantorel.Components

// A CommonScaffold's search button, made only on pages that offer search.
ToolButton {
    objectName: "searchButton"
    font.family: Theme.iconFont
    font.pixelSize: 24 * Theme.sizeScale
    text: "\ue8b6"
    onClicked: ScaffoldState.state.openSearch()
}
