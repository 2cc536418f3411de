pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components

// A CommonScaffold's app bar in search mode: made when a search opens, as
// most pages are never searched.
Item {
    id: bar

    readonly property ScaffoldState scaffold: ScaffoldState.state

    Row {
        id: leading
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter

        ToolButton {
            objectName: "searchBack"
            font.family: Theme.iconFont
            font.pixelSize: 24 * Theme.sizeScale
            text: "\ue5c4"
            onClicked: bar.scaffold.closeAppBarSearch()
        }
    }

    TextField {
        id: searchField
        objectName: "searchField"
        anchors.left: leading.right
        anchors.right: trailing.left
        anchors.verticalCenter: parent.verticalCenter
        focus: true
        text: bar.scaffold.searchText
        placeholderText: L10n.text("search", L10n.revision)
        font: Theme.bodyLarge
        color: Theme.onSurface
        background: null
        onTextEdited: bar.scaffold.editSearch(searchField.text)
        Component.onCompleted: searchField.forceActiveFocus()
    }

    Row {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter

        ToolButton {
            objectName: "searchClose"
            font.family: Theme.iconFont
            font.pixelSize: 24 * Theme.sizeScale
            text: "\ue5cd"
            onClicked: bar.scaffold.pressClose()
        }
    }
}
