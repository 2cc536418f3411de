import QtQuick
import Vantorel.Components
import Vantorel.Pages.Panel

// The header row of an account page: the back button, the title centred on
// the row, and the page's own buttons at the end. The title keeps clear of
// the wider end, so it stays centred whatever the buttons.
Item {
    id: root

    property string title
    property font titleFont: Theme.titleProminent
    property int titleLines: 1
    // The store and sign-in squares: a plain icon; else the accent icon.
    property bool plainButtons: false
    readonly property color buttonColor: plainButtons ? (Theme.dark ? Qt.rgba(1, 1, 1, 0.10) : Qt.rgba(1, 1, 1, 0.6))
                                                      : (Theme.dark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(1, 1, 1, 0.75))
    readonly property color buttonBorder: plainButtons ? (Theme.dark ? Qt.rgba(1, 1, 1, 0.18) : Qt.rgba(0, 0, 0, 0.08))
                                                       : (Theme.dark ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(0, 0, 0, 0.06))
    readonly property color buttonIcon: plainButtons ? Theme.onSurface : Theme.primary
    default property alias actions: actionRow.data
    signal back()

    implicitHeight: 44

    PanelHeaderIconButton {
        id: backButton
        objectName: "backButton"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        glyph: "\ue5c4"
        iconColor: root.buttonIcon
        backgroundColor: root.buttonColor
        borderColor: root.buttonBorder
        focusPolicy: root.plainButtons ? Qt.StrongFocus : Qt.NoFocus
        onClicked: root.back()
    }
    Text {
        objectName: "title"
        textFormat: Text.PlainText
        anchors.centerIn: parent
        width: Math.max(0, parent.width - 2 * (Math.max(backButton.width, actionRow.width) + 8))
        visible: root.title.length > 0
        horizontalAlignment: Text.AlignHCenter
        wrapMode: root.titleLines > 1 ? Text.Wrap : Text.NoWrap
        maximumLineCount: root.titleLines
        elide: Text.ElideRight
        text: root.title
        font: root.titleFont
        color: Theme.onSurface
    }
    Row {
        id: actionRow
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
    }
}
