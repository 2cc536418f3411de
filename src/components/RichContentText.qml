pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// A text from the account service as HTML, Markdown or plain text with links;
// links open in the browser (web links only).
TextEdit {
    id: root

    property string content: ""

    RichContent {
        id: model
        text: root.content
        linkColor: Theme.primary
        textColor: Theme.onSurface
        codeBackground: Theme.surfaceContainer
        textScale: Theme.textScale
    }

    readOnly: true
    selectByMouse: true
    wrapMode: TextEdit.Wrap
    color: Theme.onSurface
    font.pixelSize: 15 * Theme.textScale
    textFormat: TextEdit.RichText
    text: model.display
    onLinkActivated: link => Links.openLinkText(link)

    HoverHandler {
        cursorShape: root.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.IBeamCursor
    }
}
