import QtQuick
import Vantorel.Components

// A selectable rule; its press edits the rule.
CheckableListItem {
    id: root

    property string rule: ""
    signal edit(string rule)

    title: root.rule
    fontFamily: Theme.monoFont
    onPressed: root.edit(root.rule)
}
