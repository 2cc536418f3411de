import QtQuick
import Vantorel.Pages.Settings

// The list editor page: works on its own copy of the list and closes its
// route with the whole list when left.
EditorListFrame {
    id: root

    // The list to start with; taken once.
    property list<string> items

    editor: ListInputModel { seedItems: root.items }
}
