pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Shell
import Vantorel.Pages.Panel

// The service's web content inside the app: a header with back and title, a
// thin load-progress strip and the web view, whose QML comes with the web
// engine's plug-in (src/plugins/webengine).
FocusScope {
    id: root
    objectName: "PanelWebViewPage"

    property string title
    property string url
    property string html
    property string baseUrl
    property string pageScript
    property RouteHandle closeRoute
    readonly property PanelWebViewModel model: web
    readonly property Item view: viewLoader.item as Item

    function close() {
        if (root.closeRoute)
            root.closeRoute.close()
        else
            web.closeOutsideRoute(root)
    }

    PanelWebViewModel {
        id: web
        url: root.url
        baseUrl: root.baseUrl
        pageScript: root.pageScript
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    Item {
        id: header
        width: parent.width
        height: 60
        AuthIconButton {
            objectName: "backButton"
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            glyph: "\ue5c4"
            onClicked: root.close()
        }
        Text {
            objectName: "title"
            textFormat: Text.PlainText
            anchors.centerIn: parent
            width: parent.width - 2 * (12 + 44 + 8)
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: root.title
            font.pixelSize: Theme.titleProminent.pixelSize
            font.bold: true
            color: Theme.onSurface
        }
    }

    Item {
        id: strip
        anchors.top: header.bottom
        width: parent.width
        height: 3
        Rectangle {
            objectName: "progressStrip"
            anchors.fill: parent
            visible: web.loading
            color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.12)
            Rectangle {
                width: parent.width * web.progress / 100
                height: parent.height
                color: Theme.primary
            }
        }
    }

    Text {
        objectName: "cannotOpen"
        anchors.centerIn: parent
        visible: !web.engineAvailable
        text: L10n.text("panelCannotOpenLink", L10n.revision)
        font.pixelSize: Theme.bodyLarge.pixelSize
        color: Theme.onSurfaceVariant
    }

    // The engine's view, from its plug-in; none where the engine cannot run.
    Loader {
        id: viewLoader
        anchors.top: strip.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        Component.onCompleted: viewLoader.setSource(web.viewSource, { page: web, html: root.html })
        onStatusChanged: if (viewLoader.status === Loader.Error) web.viewFailed()
    }
}
