pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Vantorel.Components

// The full-page text editor: an editable or fixed title, the text with
// highlighting, line numbers, find, undo and redo. The caller gets the result
// through saveRequested and decides on leaving through closeRequested: the
// back button, Escape, the back request and a tap beside its sheet all ask.
CommonPopScope {
    id: root
    objectName: "CodeEditorPage"

    // A full-page editor: it takes all the room its sheet offers.
    implicitWidth: 100000
    implicitHeight: 100000
    interceptPop: true
    onPopIntercepted: root.requestClose()

    property string title
    // The model's own: a text of megabytes set here never becomes a script
    // string (its size set off a garbage collection longer than a frame).
    property alias content: editorModel.content
    // "yaml", "javascript", "json".
    property var languages: []
    property bool allowImport: false
    property bool titleEditable: true
    // Without a save action the page is read-only.
    property bool readOnly: false
    property bool mobile: false

    readonly property CodeEditorModel model: editorModel
    readonly property CodeEditorView editor: textArea

    signal saveRequested(string title, string content)
    // The user wants to leave; the caller closes the page when it may.
    signal closeRequested(string title, string content)

    // Replaces the whole text (an import), the caret at the start.
    function replaceText(text: string) {
        textArea.text = text
        textArea.cursorPosition = 0
    }
    function openFind() {
        editorModel.openFind(textArea.selectedText)
        findField.selectAll()
        findField.forceActiveFocus()
    }
    function requestClose() {
        root.closeRequested(titleField.text, textArea.text)
    }

    CodeEditorModel {
        id: editorModel
        editor: textArea
        title: root.title
        currentTitle: titleField.text
        onMatchSelected: textArea.select(editorModel.matchStart, editorModel.matchEnd)
        onImported: (text) => root.replaceText(text)
    }

    FileDialog {
        id: importPicker
        fileMode: FileDialog.OpenFile
        currentFolder: editorModel.downloadsFolder
        onAccepted: editorModel.importFile(importPicker.selectedFile)
    }

    Rectangle {
        anchors.fill: parent
        color: "#fafafa"
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            spacing: 4

            AppBarIconButton {
                objectName: "backButton"
                Layout.leftMargin: 4
                iconText: "arrow_back"
                onClicked: root.requestClose()
            }
            TextField {
                id: titleField
                objectName: "titleField"
                Layout.fillWidth: true
                // The 40-character limit holds for typing: a longer label the page
                // opens with stays whole, and only shortening it lowers the limit.
                property int limit: Math.max(40, root.title.length)
                text: root.title
                enabled: root.titleEditable
                onTextEdited: {
                    const over = titleField.text.length - titleField.limit
                    if (over > 0) {
                        const at = Math.max(over, titleField.cursorPosition)
                        titleField.text = titleField.text.slice(0, at - over) + titleField.text.slice(at)
                        titleField.cursorPosition = at - over
                    }
                    titleField.limit = Math.max(40, titleField.text.length)
                }
                placeholderText: L10n.text("unnamed", L10n.revision)
                font: Theme.titleLarge
                background: null
            }
            AppBarIconButton {
                objectName: "saveButton"
                visible: !root.readOnly
                enabled: editorModel.canSave
                iconText: "save"
                onClicked: root.saveRequested(titleField.text, textArea.text)
            }
            AppBarIconButton {
                id: moreButton
                objectName: "moreButton"
                iconText: "more_vert"
                onClicked: moreMenu.popup(moreButton, 0, root.mobile ? moreButton.height : moreButton.height + 20)
            }
            Item { Layout.preferredWidth: 8 }
        }

        // The find panel, while a search is open.
        Rectangle {
            objectName: "findPanel"
            Layout.fillWidth: true
            Layout.preferredHeight: editorModel.findOpen ? 52 : 0
            Layout.bottomMargin: editorModel.findOpen ? 8 : 0
            visible: editorModel.findOpen
            color: Theme.surface

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 8

                TextField {
                    id: findField
                    objectName: "findField"
                    Layout.fillWidth: true
                    Layout.maximumWidth: 360
                    text: editorModel.findText
                    font: Theme.bodyMedium
                    onTextEdited: editorModel.findText = text
                    onAccepted: {
                        editorModel.next()
                        findField.forceActiveFocus()
                    }
                }
                Button {
                    objectName: "caseToggle"
                    text: "Aa"
                    checkable: true
                    checked: editorModel.caseSensitive
                    flat: !checked
                    font: Theme.labelLarge
                    implicitWidth: 28
                    implicitHeight: 28
                    onToggled: editorModel.caseSensitive = checked
                }
                Button {
                    objectName: "regexToggle"
                    text: ".*"
                    checkable: true
                    checked: editorModel.regex
                    flat: !checked
                    font: Theme.labelLarge
                    implicitWidth: 28
                    implicitHeight: 28
                    onToggled: editorModel.regex = checked
                }
                Item { Layout.preferredWidth: 4 }
                Text {
                    objectName: "resultLabel"
                    textFormat: Text.PlainText
                    text: editorModel.resultText
                    font: Theme.bodyMedium
                    color: Theme.onSurface
                }
                Item { Layout.fillWidth: true }
                AppBarIconButton {
                    objectName: "previousMatch"
                    iconText: "arrow_upward"
                    enabled: editorModel.hasResult
                    onClicked: editorModel.previous()
                }
                AppBarIconButton {
                    objectName: "nextMatch"
                    iconText: "arrow_downward"
                    enabled: editorModel.hasResult
                    onClicked: editorModel.next()
                }
                AppBarIconButton {
                    objectName: "closeFind"
                    iconText: "close"
                    onClicked: editorModel.closeFind()
                }
            }
        }

        // The editor covers the flickable's view and is told where it stands:
        // it lays out only the lines in view, and folded lines not at all.
        Flickable {
            id: flick
            objectName: "editorFlick"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: Math.max(flick.width, textArea.contentWidth)
            contentHeight: Math.max(flick.height, textArea.contentHeight)
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: CommonScrollbar {}
            ScrollBar.horizontal: ScrollBar {
                height: 6
                contentItem: Rectangle {
                    implicitHeight: 6
                    radius: 6
                    color: Theme.alpha(Theme.onSurfaceVariant, 0.4)
                }
            }

            // Keeps the caret in view while typing and stepping through matches;
            // the text starts right of the gutter.
            function ensureVisible(r: rect) {
                if (r.y < flick.contentY)
                    flick.contentY = r.y
                else if (r.y + r.height > flick.contentY + flick.height)
                    flick.contentY = r.y + r.height - flick.height
                if (r.x - textArea.gutterWidth < flick.contentX)
                    flick.contentX = Math.max(0, r.x - textArea.gutterWidth)
                else if (r.x + r.width > flick.contentX + flick.width)
                    flick.contentX = r.x + r.width - flick.width
            }

            CodeEditorView {
                id: textArea
                objectName: "editorText"
                x: flick.contentX
                y: flick.contentY
                width: flick.width
                height: flick.height
                contentX: flick.contentX
                contentY: flick.contentY
                text: root.content
                languages: root.languages
                readOnly: root.readOnly
                rightPadding: 16
                color: "#383a42"
                gutterColor: "#a0a1a7"
                font.family: Theme.monoFont
                font.pixelSize: (Theme.bodyLarge.pixelSize > 0 ? Theme.bodyLarge.pixelSize : 16) * Theme.sizeScale
                // The match stepped to stays out of any fold.
                keepShownStart: editorModel.findOpen && editorModel.hasResult ? editorModel.matchStart : -1
                keepShownEnd: editorModel.findOpen && editorModel.hasResult ? editorModel.matchEnd : -1
                onCursorRectangleChanged: if (textArea.activeFocus || editorModel.hasResult) flick.ensureVisible(textArea.cursorRectangle)

                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: contextMenu.showAt(point.position)
                }
            }
        }
    }

    Menu {
        id: moreMenu
        objectName: "moreMenu"
        font: Theme.bodyLarge
        // The import is fixed when the page starts: offered only with import allowed on an editable page.
        Component.onCompleted: if (!root.allowImport || root.readOnly) moreMenu.removeMenu(importMenu)
        MenuItem {
            objectName: "searchEntry"
            text: L10n.text("search", L10n.revision)
            onTriggered: root.openFind()
        }
        MenuItem {
            objectName: "undoEntry"
            text: L10n.text("undo", L10n.revision)
            enabled: textArea.canUndo
            onTriggered: textArea.undo()
        }
        MenuItem {
            objectName: "redoEntry"
            text: L10n.text("redo", L10n.revision)
            enabled: textArea.canRedo
            onTriggered: textArea.redo()
        }
        Menu {
            id: importMenu
            objectName: "externalFetch"
            title: L10n.text("externalFetch", L10n.revision)
            font: Theme.bodyLarge
            MenuItem {
                text: L10n.text("importUrl", L10n.revision)
                onTriggered: editorModel.importFromUrl()
            }
            MenuItem {
                text: L10n.text("importFile", L10n.revision)
                onTriggered: importPicker.open()
            }
        }
    }

    Menu {
        id: contextMenu
        objectName: "contextMenu"
        font: Theme.bodyLarge
        property var entries: []
        function showAt(position: point) {
            entries = editorModel.contextMenuEntries(textArea.selectionStart, textArea.selectionEnd, root.readOnly)
            if (entries.length > 0)
                popup(textArea, position.x, position.y)
        }
        Repeater {
            model: contextMenu.entries
            delegate: MenuItem {
                required property string modelData
                text: L10n.text(modelData, L10n.revision)
                onTriggered: editorModel.runEntry(modelData, textArea)
            }
        }
    }
}
