import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantorel.Components

// Shown instead of the app when start-up failed: what failed, with its trace,
// a way to copy both for a report, and a way out. Fixed English texts.
Page {
    id: root

    required property string errorText
    required property string stackTrace

    signal copyRequested()
    signal quitRequested()

    readonly property color errorColor: "#B3261E"
    readonly property color errorTextColor: "#FFFFFF"

    // The labels and buttons take the body size from the page.
    font: Theme.bodyMedium

    header: ToolBar {
        background: Rectangle { color: root.errorColor }
        // One child: the bar takes its height from it.
        RowLayout {
            anchors.fill: parent
            Label {
                Layout.leftMargin: 16
                Layout.fillWidth: true
                text: "Init Failed"
                color: root.errorTextColor
                font: Theme.titleLarge
            }
            ToolButton {
                objectName: "quitButton"
                Layout.rightMargin: 8
                text: "Quit"
                palette.buttonText: root.errorTextColor
                onClicked: root.quitRequested()
            }
        }
    }

    ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: scroll.availableWidth
            spacing: 12

            Item { Layout.preferredHeight: 4 }

            RowLayout {
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                spacing: 12
                Label {
                    text: "\u26A0"
                    color: root.errorColor
                    font.pixelSize: 32 * Theme.sizeScale
                }
                Label {
                    Layout.fillWidth: true
                    text: "The application encountered a critical error during startup and cannot continue."
                    font.bold: true
                    wrapMode: Text.Wrap
                }
            }

            Label {
                Layout.leftMargin: 16
                text: "Error Details:"
                font.bold: true
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.preferredHeight: errorField.implicitHeight + 16
                color: Qt.rgba(0.7, 0.15, 0.12, 0.12)
                radius: 8
                TextEdit {
                    id: errorField
                    objectName: "errorField"
                    anchors.fill: parent
                    anchors.margins: 8
                    text: root.errorText
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    font: Theme.bodyMedium
                }
            }

            Label {
                Layout.leftMargin: 16
                text: "Stack Trace:"
                font.bold: true
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.preferredHeight: traceField.implicitHeight + 16
                color: Qt.rgba(0, 0, 0, 0.05)
                radius: 8
                TextEdit {
                    id: traceField
                    objectName: "traceField"
                    anchors.fill: parent
                    anchors.margins: 8
                    text: root.stackTrace
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.WrapAnywhere
                    font.family: "monospace"
                    font.pixelSize: Theme.bodyMedium.pixelSize
                }
            }

            // Room for the floating button under the last lines.
            Item { Layout.preferredHeight: 88 }
        }
    }

    RoundButton {
        id: copyButton
        objectName: "copyButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        radius: 16
        text: "\u2398  Copy Details"
        onClicked: {
            root.copyRequested()
            snackBar.visible = true
            snackTimer.restart()
        }
    }

    Rectangle {
        id: snackBar
        objectName: "snackBar"
        visible: false
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 80
        width: snackText.implicitWidth + 32
        height: 44
        radius: 4
        color: "#323232"
        Label {
            id: snackText
            anchors.centerIn: parent
            text: "Error details copied to clipboard"
            color: "#FFFFFF"
        }
        Timer {
            id: snackTimer
            interval: 2000
            onTriggered: snackBar.visible = false
        }
    }
}
