pragma ComponentBehavior: Bound
import QtQuick
import QtWebEngine
import Vantorel.Pages.Panel

// The panel web page's view, with its model's profile and navigation rules.
// What the engine offers beyond the settings below (link previews, website
// warnings, HTTPS upgrades, swipe gestures, font families and sizes, zoom
// limits) it has no switch for.
WebEngineView {
    id: view
    objectName: "webView"

    required property PanelWebViewModel page
    // The document shown instead of the page's url when not empty.
    required property string html

    profile: view.page.profile as WebEngineProfile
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
        view.page.attachView(view)
        if (view.html !== "") {
            view.page.loadingOwnDocument()
            view.loadHtml(view.html, view.page.documentBase)
        } else {
            view.url = view.page.startUrl
        }
    }
    onNavigationRequested: request => {
        if (!view.page.allowNavigation(request.url, request.isMainFrame))
            request.action = WebEngineNavigationRequest.IgnoreRequest
    }
    onNewWindowRequested: request => view.page.handleNewWindow(request.requestedUrl)
    onLoadingChanged: info => {
        if (info.status === WebEngineView.LoadStartedStatus) {
            view.page.loadStarted()
        } else {
            view.page.loadStopped()
            if (view.page.pageScript !== "")
                view.runJavaScript(view.page.stripScript)
        }
    }
    onLoadProgressChanged: view.page.setProgress(view.loadProgress)
    onCertificateError: error => error.rejectCertificate()
    onFeaturePermissionRequested: (origin, feature) => view.grantFeaturePermission(origin, feature, false)
    // A file input opens the engine's picker, so a screenshot can go with a message.
}
