pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// The toast host around the app's content: one toast at a time just below
// the app bar, above every page and dialog inside it.
Item {
    id: root

    default property alias content: contentHolder.data
    readonly property MessageQueue queue: messageQueue
    // The root view's host is the one that showMessage reaches.
    property bool appWide: false
    // The title-bar strip and the app bar (overlayTopOffsetProvider) plus the safe inset.
    property real topOffset: 84

    MessageQueue {
        id: messageQueue
        appWide: root.appWide
    }

    Item {
        id: contentHolder
        anchors.fill: parent
    }

    Item {
        id: toastArea
        objectName: "toastArea"
        x: 12
        y: root.topOffset + 8
        width: root.width - 24
        height: messageQueue.hasMessage ? card.height : 0
        clip: true

        Behavior on height {
            NumberAnimation {
                duration: 100
            }
        }

        Item {
            id: card
            objectName: "toastCard"
            anchors.right: parent.right
            width: OverlayGeometry.toastWidth(toastArea.width)
            height: 54
            visible: messageQueue.hasMessage
            opacity: messageQueue.hasMessage ? 1 : 0

            Behavior on opacity {
                NumberAnimation {
                    duration: Theme.durationShort
                }
            }

            // The toast itself is made while there is a message: most runs show none.
            Repeater {
                model: messageQueue.hasMessage ? 1 : 0
                delegate: Item {
                    id: swipeLayer
                    readonly property string messageId: messageQueue.currentId
                    width: card.width
                    height: card.height

                    onMessageIdChanged: swipeLayer.x = 0

                    Binding {
                        target: card
                        property: "height"
                        value: Math.max(54, row.implicitHeight + 24)
                    }

                    Rectangle {
                        anchors.fill: parent
                        anchors.topMargin: 8
                        anchors.bottomMargin: -8
                        radius: 16
                        color: Qt.rgba(0, 0, 0, 0.08)
                    }

                    FrostedSurface {
                        anchors.fill: parent
                        source: contentHolder
                        sigma: 12
                        radius: 16
                        color: Theme.surface
                        surfaceOpacity: 0.7
                        borderWidth: 0.5
                        borderColor: Qt.alpha(Theme.outlineVariant, 0.4)
                    }

                    Row {
                        id: row
                        anchors.verticalCenter: parent.verticalCenter
                        x: 16
                        width: swipeLayer.width - 32
                        spacing: 16

                        Text {
                            objectName: "toastText"
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            width: row.width - (actionButton.visible ? actionButton.width + row.spacing : 0)
                            text: messageQueue.currentText
                            font: Theme.bodyMedium
                            color: Theme.onSurface
                            wrapMode: Text.Wrap
                            maximumLineCount: 3
                            elide: Text.ElideRight
                        }

                        TextButton {
                            id: actionButton
                            anchors.verticalCenter: parent.verticalCenter
                            visible: messageQueue.currentHasAction
                            text: messageQueue.currentActionLabel
                            onClicked: messageQueue.triggerAction(swipeLayer.messageId)
                        }
                    }

                    DragHandler {
                        id: swipe
                        target: swipeLayer
                        yAxis.enabled: false
                        onActiveChanged: if (!swipe.active && !messageQueue.swipeEnded(swipeLayer.messageId, swipeLayer.x, card.width)) swipeLayer.x = 0
                    }
                }
            }
        }
    }
}
