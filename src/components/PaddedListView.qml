import QtQuick

// A lazily built list of settings-style views with 16 of empty space below
// the last one.
ListView {
    bottomMargin: 16
}
