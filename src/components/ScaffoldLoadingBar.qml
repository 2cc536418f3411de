import QtQuick
import QtQuick.Controls

// A CommonScaffold's loading bar, made when its page first loads something.
ProgressBar {
    objectName: "loadingBar"
    indeterminate: true
}
