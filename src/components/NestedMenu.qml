pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components

// One level of a popup menu: its rows, cross-fading in place to a submenu.
Item {
    id: root

    property var items: []
    property OverlayRoute route: null
    readonly property PopupMenuLevel level: menuLevel

    implicitWidth: Math.max(list.implicitWidth, submenu.implicitWidth)
    implicitHeight: menuLevel.inSubmenu ? submenu.implicitHeight : list.implicitHeight

    PopupMenuLevel {
        id: menuLevel
        items: root.items
        route: root.route
    }

    Column {
        id: list
        opacity: menuLevel.inSubmenu ? 0 : 1
        visible: opacity > 0
        Behavior on opacity {
            NumberAnimation {
                duration: 250
            }
        }

        Repeater {
            model: menuLevel.items
            delegate: Column {
                id: rowItem
                required property PopupMenuItem modelData
                required property int index

                Rectangle {
                    width: list.width
                    height: 1
                    visible: rowItem.index > 0
                    color: Theme.outlineVariant
                }

                Item {
                    objectName: "menuRow"
                    implicitWidth: Math.max(200, label.implicitWidth + (icon.visible ? icon.width + 16 : 0) + 80)
                    implicitHeight: label.implicitHeight + 32
                    width: Math.max(implicitWidth, list.width)
                    opacity: rowItem.modelData.enabled ? 1 : 77 / 255

                    Text {
                        id: icon
                        objectName: "menuIcon"
                        textFormat: Text.PlainText
                        x: 16
                        anchors.verticalCenter: parent.verticalCenter
                        visible: rowItem.modelData.icon !== ""
                        text: rowItem.modelData.icon
                        font.family: Theme.iconFont
                        font.pixelSize: 19 * Theme.sizeScale
                        color: rowItem.modelData.isDanger ? Theme.error : Theme.onSurface
                    }

                    Text {
                        id: label
                        objectName: "menuLabel"
                        textFormat: Text.PlainText
                        x: icon.visible ? icon.x + icon.width + 16 : 16
                        anchors.verticalCenter: parent.verticalCenter
                        text: rowItem.modelData.label
                        // The menu's rows sit one point above the body text.
                        font.pixelSize: Theme.bodyMedium.pixelSize + 1
                        color: rowItem.modelData.isDanger ? Theme.error : Theme.onSurface
                    }

                    TapHandler {
                        enabled: rowItem.modelData.enabled
                        onTapped: menuLevel.tap(rowItem.index)
                    }
                }
            }
        }
    }

    Column {
        id: submenu
        opacity: menuLevel.inSubmenu ? 1 : 0
        visible: opacity > 0
        Behavior on opacity {
            NumberAnimation {
                duration: 250
                easing.type: Easing.BezierSpline
                easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
            }
        }

        Row {
            leftPadding: 8
            topPadding: 6
            bottomPadding: 2
            spacing: 4

            ToolButton {
                objectName: "submenuBack"
                padding: 8
                font.family: Theme.iconFont
                font.pixelSize: 18 * Theme.sizeScale
                text: "\ue5c4"
                onClicked: menuLevel.back()
            }

            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                visible: menuLevel.submenuTitle !== ""
                text: menuLevel.submenuTitle
                font: Theme.titleSmall
                color: Theme.onSurface
            }
        }

        Loader {
            id: subLoader
            active: menuLevel.inSubmenu
            source: "NestedMenu.qml"
        }

        Binding {
            target: subLoader.item
            property: "items"
            value: menuLevel.submenuItems
            when: subLoader.status === Loader.Ready
        }

        Binding {
            target: subLoader.item
            property: "route"
            value: root.route
            when: subLoader.status === Loader.Ready
        }
    }
}
