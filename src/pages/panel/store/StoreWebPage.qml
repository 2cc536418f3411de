pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components
import Vantorel.Shell
import Vantorel.Pages.Panel

// The service's own shop: its address first (spinner, or the error with
// Retry), then the shop in the panel's web view without its navigation.
Item {
    id: root
    objectName: "StoreWebPage"

    property RouteHandle closeRoute
    readonly property StoreWebModel model: web
    readonly property Item webPage: shopRepeater.count > 0 ? shopRepeater.itemAt(0) : null

    StoreWebModel {
        id: web
    }

    Item {
        anchors.fill: parent
        visible: web.url === ""

        PanelPageHeader {
            x: 8
            y: 8
            width: parent.width - 16
            plainButtons: true
            onBack: root.closeRoute?.close()
        }
        BusyIndicator {
            objectName: "spinner"
            anchors.centerIn: parent
            running: web.loading
            visible: web.loading
        }
        Column {
            objectName: "errorView"
            anchors.centerIn: parent
            width: parent.width - 64
            spacing: 12
            visible: !web.loading
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "\ue000"
                font.family: Theme.iconFont
                font.pixelSize: 44 * Theme.sizeScale
                color: Theme.error
            }
            Text {
                objectName: "errorText"
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: web.errorText
                font.pixelSize: Theme.bodyMedium.pixelSize
                color: Theme.error
            }
            Item { width: 1; height: 4 }
            Button {
                objectName: "retryButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "\ue5d5  " + L10n.text("panelRetry", L10n.revision)
                onClicked: web.loadStoreUrl()
            }
        }
    }

    // Made once the address is known.
    Repeater {
        id: shopRepeater
        model: web.url !== "" ? 1 : 0
        PanelWebViewPage {
            width: root.width
            height: root.height
            title: L10n.text("panelOnlineStore", L10n.revision)
            url: web.url
            pageScript: web.pageScript
            closeRoute: root.closeRoute
        }
    }
}
