pragma ComponentBehavior: Bound
import QtQuick
import QtWebEngine
import Vantorel.Components
import Vantorel.Shell
import Vantorel.Pages.Panel

// The service's web content inside the app: a header with back and title, a
// thin load-progress strip and the web view. What the engine offers beyond
// the settings below (link previews, website warnings, HTTPS upgrades, swipe
// gestures, font families and sizes, zoom limits) it has no switch for.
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
    readonly property Item view: viewRepeater.count > 0 ? viewRepeater.itemAt(0) : null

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
            anchors.centerIn: parent
            width: parent.width - 2 * (12 + 44 + 8)
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: root.title
            font.pixelSize: 18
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
        font.pixelSize: 16
        color: Theme.onSurfaceVariant
    }

    Item {
        anchors.top: strip.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        // One view, made only where the engine can run.
        Repeater {
            id: viewRepeater
            model: web.engineAvailable ? 1 : 0
            WebEngineView {
                id: view
                required property int index
                objectName: "webView"
                anchors.fill: parent
                profile: web.profile as WebEngineProfile
                backgroundColor: "transparent"
                zoomFactor: 1.0
                settings.javascriptEnabled: true
                // Windows open only from a click, and then in the browser.
                settings.javascriptCanOpenWindows: false
                settings.javascriptCanAccessClipboard: false
                settings.allowWindowActivationFromJavaScript: false
                settings.localContentCanAccessFileUrls: false
                settings.localContentCanAccessRemoteUrls: false
                settings.allowRunningInsecureContent: false
                settings.localStorageEnabled: true
                settings.playbackRequiresUserGesture: false
                settings.fullScreenSupportEnabled: true
                settings.showScrollBars: true
                settings.pluginsEnabled: false
                settings.defaultTextEncoding: "UTF-8"

                Component.onCompleted: {
                    if (root.html !== "") {
                        web.loadingOwnDocument()
                        view.loadHtml(root.html, web.documentBase)
                    } else {
                        view.url = web.startUrl
                    }
                }
                onNavigationRequested: request => {
                    if (!web.allowNavigation(request.url, request.isMainFrame))
                        request.action = WebEngineNavigationRequest.IgnoreRequest
                }
                onNewWindowRequested: request => web.handleNewWindow(request.requestedUrl)
                onLoadingChanged: info => {
                    if (info.status === WebEngineView.LoadStartedStatus) {
                        web.loadStarted()
                    } else {
                        web.loadStopped()
                        if (root.pageScript !== "")
                            view.runJavaScript(web.stripScript)
                    }
                }
                onLoadProgressChanged: web.setProgress(view.loadProgress)
                onCertificateError: error => error.rejectCertificate()
                onFeaturePermissionRequested: (origin, feature) => view.grantFeaturePermission(origin, feature, false)
                onFileDialogRequested: request => {
                    request.accepted = true
                    request.dialogReject()
                }
            }
    }
    }
}
