import QtQuick
import Vantorel.Pages.Settings

// The key/value editor page: works on its own copy of the entries (each
// shown with its key as title and its value as subtitle) and closes its route
// with all of them, as [key, value] lists, when left.
EditorListFrame {
    id: root

    // The [key, value] entries to start with; taken once.
    property var entries: []

    showsSubtitle: true
    editor: MapInputModel { seedEntries: root.entries }
}
