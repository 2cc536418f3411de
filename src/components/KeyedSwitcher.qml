pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic

// The base of the animated swaps: a new copy of `sourceComponent` replaces the
// shown one whenever `key` changes, with the transitions the derived view sets.
StackView {
    id: root

    property Component sourceComponent: null
    property var key
    // The first key arrives while the view is being made, and initialItem shows
    // it: replacing then would build a second copy that stays hidden below.
    property bool built: false

    implicitWidth: root.currentItem ? root.currentItem.implicitWidth : 0
    implicitHeight: root.currentItem ? root.currentItem.implicitHeight : 0
    initialItem: root.sourceComponent
    onKeyChanged: if (root.built) root.replace(root.sourceComponent)
    Component.onCompleted: root.built = true
}
