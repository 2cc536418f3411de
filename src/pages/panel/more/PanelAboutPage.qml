pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Shell
import Vantorel.Pages.Panel

// About: the app's icon, name, version and acknowledgement; the run log and
// the update check with feedback.
Item {
    id: root
    objectName: "PanelAboutPage"

    property RouteHandle closeRoute
    readonly property PanelAboutModel model: about

    PanelAboutModel {
        id: about
    }
    PanelMoreNavigator {
        id: navigator
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: body.height + 48
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: body
            x: 24
            y: 16
            width: scroller.width - 48
            spacing: 16

            PanelPageHeader {
                width: parent.width
                onBack: root.closeRoute?.close()
            }
            Text {
                text: L10n.text("panelAboutUs", L10n.revision)
                font.pixelSize: Theme.headlineMedium.pixelSize
                font.bold: true
                color: Theme.onSurface
            }
            Rectangle {
                objectName: "infoCard"
                width: parent.width
                height: info.height + 48
                radius: 24
                color: Theme.surfaceContainerLow
                border.width: 1.5
                border.color: Theme.outlineVariant

                Column {
                    id: info
                    y: 24
                    width: parent.width
                    spacing: 10

                    Image {
                        objectName: "appIcon"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 80
                        height: 80
                        source: "qrc:/qt/qml/Vantorel/Pages/Panel/assets/images/icon.png"
                        sourceSize.width: 160
                        sourceSize.height: 160
                        fillMode: Image.PreserveAspectFit
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "Vantorel"
                        font.pixelSize: Theme.titleLarge.pixelSize
                        font.bold: true
                        color: Theme.onSurface
                    }
                    Text {
                        objectName: "versionLine"
                        textFormat: Text.PlainText
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: about.versionText
                        font.pixelSize: Theme.bodyLarge.pixelSize
                        color: Theme.onSurfaceVariant
                    }
                    Rectangle {
                        width: parent.width - 48
                        x: 24
                        height: 1
                        color: Theme.outlineVariant
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: L10n.text("panelAcknowledgements", L10n.revision)
                        font.pixelSize: Theme.titleProminent.pixelSize
                        font.weight: Font.DemiBold
                        color: Theme.onSurface
                    }
                    Text {
                        width: parent.width - 48
                        x: 24
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: L10n.text("panelBasedOnOmbrix", L10n.revision)
                        font.pixelSize: Theme.bodyProminent.pixelSize
                        color: Theme.alpha(Theme.onSurfaceVariant, 0.55)
                    }
                }
            }
            PanelActionButton {
                objectName: "runLogButton"
                width: parent.width
                glyph: "\uef6e"
                text: L10n.text("panelRunLog", L10n.revision)
                onClicked: navigator.openRunLog()
            }
            PanelActionButton {
                objectName: "checkUpdateButton"
                width: parent.width
                glyph: "\ue62a"
                busy: about.checking
                text: L10n.text("checkUpdate", L10n.revision)
                onClicked: about.checkForUpdates()
            }
        }
    }
}
