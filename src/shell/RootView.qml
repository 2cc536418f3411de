pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components
import Vantorel.Shell

// The top of the view tree: the gradient, the managers around the root
// navigator, and the first page chosen by the account token.
Item {
    id: root
    objectName: "RootView"
    anchors.fill: parent

    readonly property StackView rootNavigator: navigator
    readonly property OverlayStack overlays: overlayLayer.stack

    // Pushes the view in the app's page route; the page gets its close
    // callback as `closeRoute`, which acts only while the page is on top.
    function pushRoute(target: StackView, source: url, properties: var): RouteHandle {
        const handle = Shell.newRoute(target)
        handle.popRequested.connect(() => target.pop())
        handle.page = target.push(source, Object.assign({ closeRoute: handle }, properties)) as Item
        return handle
    }
    Component.onCompleted: Shell.rootNavigator = navigator

    AppBackground {
        anchors.fill: parent
    }

    PreReleaseBanner {
        anchors.fill: parent

        // Toasts lie above every page, dialog, sheet and popup.
        MessageManager {
            anchors.fill: parent
            appWide: true

            Item {
                id: content
                anchors.fill: parent

                Item {
                    id: frame
                    objectName: "viewSizeRecorder"
                    anchors.fill: parent
                    onWidthChanged: Shell.recordViewSize(width, height)
                    onHeightChanged: Shell.recordViewSize(width, height)
                    Component.onCompleted: Shell.recordViewSize(width, height)

                    // Room for the window's hidden title bar.
                    Item {
                        id: titleStrip
                        width: parent.width
                        height: 28
                    }

                    StackView {
                        id: navigator
                        objectName: "rootNavigator"
                        anchors.top: titleStrip.bottom
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        focus: true
                        initialItem: Shell.signedIn ? homeShell : Shell.authNavigatorSource

                        pushEnter: AppPageTransition { forwards: true }
                        pushExit: Transition {}
                        popEnter: Transition {}
                        popExit: AppPageTransition { forwards: false }
                        replaceEnter: Transition {}
                        replaceExit: Transition {}
                    }
                    CurrentPageInput {
                        view: navigator
                    }
                }
            }

            OverlayLayer {
                id: overlayLayer
                anchors.fill: parent
                appWide: true
                backdrop: content
            }
        }
    }

    Connections {
        target: Shell
        function onSignedInChanged() {
            navigator.replace(null, Shell.signedIn ? homeShell : Shell.authNavigatorSource)
        }
        function onPushRequested(source: url, properties: var) {
            root.pushRoute(navigator, source, properties)
        }
        function onPopToFirstRequested() {
            navigator.pop(null)
        }
    }

    Component {
        id: homeShell
        HomeShell {}
    }

    ConnectivityListener {
        onChanged: results => Shell.onConnectivityChanged(results)
    }

    Shortcut {
        sequences: ["Ctrl+W"]
        autoRepeat: true
        context: Qt.ApplicationShortcut
        onActivated: Shell.handleWindowClose()
    }

    // Every press resumes rendering; the handler only watches, so the press
    // goes on to the pages below.
    Item {
        anchors.fill: parent
        z: 1000
        PointHandler {
            onActiveChanged: if (active) Shell.pointerPressed()
        }
    }
}
