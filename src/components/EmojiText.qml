import QtQuick
import Vantorel.Components

// A name that may hold emoji: emoji runs drawn with the bundled emoji font.
Text {
    id: root

    property string plainText: ""

    textFormat: Text.RichText
    text: TextTools.emojiHtml(root.plainText)
    elide: Text.ElideRight
    wrapMode: root.maximumLineCount > 1 ? Text.Wrap : Text.NoWrap
}
