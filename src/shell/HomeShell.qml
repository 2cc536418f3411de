pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components
import Vantorel.Shell

// The signed-in shell: one page per visible navigation item in a horizontal
// page view, and the floating navigation bar under it.
FocusScope {
    id: root
    objectName: "HomeShell"

    readonly property HomeShellModel model: shellModel
    // Read again when the pages are made: itemAt alone is not watched.
    readonly property Item currentPage: offBarPage.active ? offBarPage
        : (shellModel.shownIndex < pages.count ? pages.itemAt(shellModel.shownIndex) : null)
    // The page view's position in pages (0 is the first page).
    readonly property real position: root.width > 0 ? -strip.x / root.width : 0

    HomeShellModel {
        id: shellModel
        context: Shell
        onPageRequested: (index, immediate) => root.showPage(index, immediate || !shellModel.animateToPage)
        onCountChanged: settleLater.restart()
        onShownIndexChanged: settleLater.restart()
    }
    // Settles once the page strip has taken its new geometry.
    Timer {
        id: settleLater
        interval: 0
        onTriggered: root.settle()
    }

    function showPage(index: int, immediate: bool) {
        slide.stop()
        if (immediate) {
            strip.x = -index * root.width
            return
        }
        slide.to = -index * root.width
        slide.start()
    }
    function settle() {
        if (!slide.running && shellModel.needsJump(root.position))
            strip.x = -shellModel.shownIndex * root.width
    }
    function back() {
        (shellModel.handleShellBack(root.currentPage, root) as StackView)?.pop()
    }

    onWidthChanged: settle()
    Component.onCompleted: strip.x = -shellModel.shownIndex * root.width
    Keys.onBackPressed: root.back()

    Item {
        id: pageView
        objectName: "pageView"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bar.top
        anchors.bottomMargin: 8
        clip: true

        Row {
            id: strip
            height: pageView.height
            visible: !offBarPage.active

            Repeater {
                id: pages
                model: shellModel
                delegate: Loader {
                    id: page
                    required property int index
                    required property string label
                    required property bool keep
                    required property url pageSource
                    // Kept pages stay once built; the others only while shown.
                    property bool built: false
                    readonly property bool shown: index === shellModel.shownIndex
                    objectName: "page:" + label
                    width: root.width
                    height: pageView.height
                    active: shown || (keep && built)
                    onShownChanged: if (shown) built = true
                    Component.onCompleted: built = shown
                    source: pageSource
                }
            }
        }

        // A page without a bar button, shown by the shell's own switch, in place of the strip.
        Loader {
            id: offBarPage
            objectName: "page:" + shellModel.offBarLabel
            anchors.fill: parent
            active: shellModel.offBarLabel !== ""
            source: shellModel.offBarSource
        }

        NumberAnimation {
            id: slide
            target: strip
            property: "x"
            duration: Theme.durationMedium
            easing.type: Easing.Bezier
            easing.bezierCurve: [0.0, 0.0, 0.58, 1.0, 1.0, 1.0]
            onFinished: root.settle()
        }
    }

    FrostedSurface {
        id: bar
        objectName: "navigationBar"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        width: Math.min(root.width - 32, Math.max(1, shellModel.count) * 96)
        height: 64
        radius: 32

        Row {
            anchors.fill: parent
            anchors.margins: 4

            Repeater {
                model: shellModel
                delegate: Item {
                    id: button
                    required property int index
                    required property string label
                    required property string icon
                    required property string captionKey
                    required property bool outlined
                    readonly property bool selected: index === shellModel.shownIndex
                    objectName: "navButton:" + label
                    width: (bar.width - 8) / Math.max(1, shellModel.count)
                    height: bar.height - 8

                    Rectangle {
                        id: iconCircle
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 2
                        width: 32
                        height: 32
                        radius: 16
                        color: button.selected ? Theme.primary : "transparent"
                        border.width: button.outlined ? 1 : 0
                        border.color: Theme.onSurfaceVariant
                        Text {
                            textFormat: Text.PlainText
                            // The glyph comes from a ligature: centre it in a box of the circle's size.
                            anchors.fill: parent
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            text: button.icon
                            font.family: Theme.iconFont
                            font.pixelSize: 20 * Theme.sizeScale
                            color: button.selected ? Theme.onPrimary : Theme.onSurfaceVariant
                        }
                    }
                    Text {
                        objectName: "caption"
                        textFormat: Text.PlainText
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.top: iconCircle.bottom
                        anchors.topMargin: 2
                        text: L10n.text(button.captionKey, L10n.revision)
                        font: Theme.labelMedium
                        color: button.selected ? Theme.primary : Theme.onSurfaceVariant
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: shellModel.switchToPage(button.index)
                    }
                }
            }
        }
    }
}
