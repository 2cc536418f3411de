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

    PanelPageHeader {
        id: header
        x: 12
        width: parent.width - 24
        height: 60
        plainButtons: true
        title: root.title
        onBack: root.close()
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
