import QtQuick
import Vantorel.Components
import Vantorel.Pages.Panel

// A panel page's header: the back button, the title centred in the rest,
// and an empty square at the end so the title stays centred.
Item {
    id: root

    property string title
    signal back()

    implicitHeight: 44

    PanelHeaderIconButton {
        id: backButton
        objectName: "backButton"
        anchors.left: parent.left
        glyph: "\ue5c4"
        onClicked: root.back()
    }
    Text {
        objectName: "pageTitle"
        textFormat: Text.PlainText
        anchors.left: backButton.right
        anchors.right: parent.right
        anchors.rightMargin: 44
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: root.title
        font.pixelSize: Theme.titlePage.pixelSize
        font.bold: true
        color: Theme.onSurface
    }
}
