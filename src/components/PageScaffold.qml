pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantorel.Components

// The frame of pages opened from a list: header with back button, title and
// actions, then the body in a rounded panel. `canGoBack` comes from the navigator.
Item {
    id: root

    property string title: ""
    property bool canGoBack: false
    property bool hasOnBack: false
    property bool isLoading: false
    property Item floatingActionButton: null
    default property alias body: panelContent.data
    property alias actions: actionRow.data
    readonly property color fill: Theme.alpha(Theme.dark ? "black" : "white", Theme.dark ? 0.3 : 0.5)
    readonly property color panelBorder: Theme.alpha("white", Theme.dark ? 0.15 : 0.8)
    signal back()

    RowLayout {
        id: header
        x: 24
        y: 16
        width: root.width - 48
        height: 44
        spacing: 8
        Item {
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44
            Rectangle {
                objectName: "backButton"
                anchors.fill: parent
                visible: root.canGoBack || root.hasOnBack
                radius: 14
                color: root.fill
                border.color: root.panelBorder
                border.width: 1.5
                Text {
                    anchors.centerIn: parent
                    text: "\ue5c4"
                    font.family: Theme.iconFont
                    font.pixelSize: 24 * Theme.sizeScale
                    color: Theme.primary
                }
                // Takes the tap, so that a page below never gets it too.
                MouseArea { anchors.fill: parent; onClicked: root.back() }
            }
        }
        Text {
            objectName: "title"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: root.title
            font.pixelSize: 20 * Theme.textScale
            font.weight: Font.Bold
            color: Theme.onSurface
            elide: Text.ElideRight
        }
        Row {
            id: actionRow
            Layout.minimumWidth: 44
            spacing: 4
        }
    }
    Rectangle {
        // Shadow of the panel.
        x: panel.x
        y: panel.y + 16
        width: panel.width
        height: panel.height
        radius: 24
        color: Theme.alpha("black", Theme.dark ? 0.35 : 0.12)
        opacity: 0.5
    }
    Rectangle {
        id: panel
        x: 24
        y: header.y + header.height + 12 + 16
        width: root.width - 48
        height: root.height - panel.y - 24
        radius: 24
        color: root.fill
        border.color: root.panelBorder
        border.width: 1.5
        clip: true
        Item {
            id: panelContent
            anchors.fill: parent
        }
    }
    Rectangle {
        objectName: "loadingLayer"
        anchors.fill: parent
        visible: root.isLoading
        color: Theme.alpha("black", 0.1)
        BusyIndicator {
            anchors.centerIn: parent
            running: root.isLoading
        }
        MouseArea { anchors.fill: parent }
    }
}
