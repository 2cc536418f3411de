pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vantorel.Components
import Vantorel.Pages.Main

// The core's connection state in the app bar; pressing it offers a restart.
FadeScaleSwitcher {
    id: root

    required property StartButtonModel model

    objectName: "coreStatus"
    key: root.model.coreStatus
    width: root.implicitWidth
    height: 40
    sourceComponent: Component {
        Item {
            implicitWidth: root.model.coreStatus === "connected" ? 40 : pill.implicitWidth
            implicitHeight: 40
            ToolTip.visible: area.containsMouse
            ToolTip.text: L10n.text("coreStatus", L10n.revision)

            RoundButton {
                objectName: "coreStatusConnected"
                visible: root.model.coreStatus === "connected"
                anchors.centerIn: parent
                width: 32
                height: 32
                padding: 0
                font.family: Theme.iconFont
                font.pixelSize: 20 * Theme.sizeScale
                font.weight: Font.Black
                text: "\ue5ca"
                palette.buttonText: "#69F0AE"
                background: Rectangle { radius: 16; color: Theme.surfaceContainerHighest }
                onClicked: root.model.confirmRestartCore()
            }

            Button {
                id: pill
                objectName: "coreStatusPill"
                visible: root.model.coreStatus !== "connected"
                readonly property bool down_: root.model.coreStatus === "disconnected"
                anchors.verticalCenter: parent.verticalCenter
                height: 32
                leftPadding: 10
                rightPadding: 12
                onClicked: root.model.confirmRestartCore()
                background: Rectangle {
                    radius: 16
                    color: pill.down_ ? Theme.onError : Theme.surfaceContainerHighest
                }
                contentItem: Row {
                    spacing: 6
                    Item {
                        width: Theme.bodyMediumHeight
                        height: Theme.bodyMediumHeight
                        anchors.verticalCenter: parent.verticalCenter
                        BusyIndicator {
                            visible: !pill.down_
                            running: !pill.down_
                            anchors.fill: parent
                            anchors.margins: 2
                            padding: 0
                        }
                        Text {
                            visible: pill.down_
                            anchors.centerIn: parent
                            text: "\uf053"
                            font.family: Theme.iconFont
                            font.pixelSize: Theme.bodyMediumHeight
                            font.weight: Font.Black
                            color: Theme.error
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: L10n.text(root.model.coreStatus, L10n.revision)
                        font: Theme.bodyMedium
                        color: pill.down_ ? Theme.error : Theme.onSurface
                    }
                }
            }

            MouseArea {
                id: area
                anchors.fill: parent
                hoverEnabled: true
                acceptedButtons: Qt.NoButton
            }
        }
    }
}
