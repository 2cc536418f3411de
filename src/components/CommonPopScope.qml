pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

// Decides what the system back gesture does: it never pops by itself. While
// interceptPop is set the page is asked (popIntercepted); otherwise the
// navigator, when given, pops the current page.
FocusScope {
    id: root

    property bool interceptPop: false
    property StackView navigator: null

    signal popIntercepted
    signal popAccepted

    function back() {
        root.interceptPop ? root.popIntercepted() : root.popAccepted();
    }

    implicitWidth: root.childrenRect.width
    implicitHeight: root.childrenRect.height
    focus: true
    Keys.onBackPressed: root.back()
    Keys.onEscapePressed: root.back()
    onPopAccepted: root.navigator?.pop()
}
