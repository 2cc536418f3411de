import QtQuick

// Shows its content unchanged; while inactive the content ignores pointer input.
Item {
    id: root

    property bool active: true

    enabled: root.active
    implicitWidth: root.childrenRect.width
    implicitHeight: root.childrenRect.height
}
