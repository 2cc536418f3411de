import QtQuick

// The place of a page whose view is not part of the app yet.
Item {
    property string label
}
