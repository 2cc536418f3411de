pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// The frame of the top-level pages: the 56-point app bar with its search
// mode, the loading bar, the keyword chips, the body and the floating button
// that hides while the body scrolls towards its end.
Item {
    id: root

    property string title
    property bool isLoading: false
    // Action views of the built-in app bar.
    property alias actions: actionRow.data
    // A page's own app bar replaces the built-in one (and its search and back handling).
    property Component appBar: null
    property Component floatingActionButton: null
    // The page offers search: the search button shows and `search` reports the query.
    property bool searchable: false
    // The body's scrolling list, whose movement hides and shows the floating button.
    property Flickable scrollTarget: null
    default property alias body: bodyHolder.data
    readonly property ScaffoldState state: scaffoldState

    Component.onCompleted: scaffoldState.keywordRowBuilt()

    signal search(string query)
    signal keywordsUpdated(var keywords)

    ScaffoldState {
        id: scaffoldState
        searchable: root.searchable
        loading: root.isLoading
        onSearch: query => root.search(query)
        onKeywordsUpdated: keywords => root.keywordsUpdated(keywords)
    }

    Connections {
        target: root.scrollTarget
        function onContentYChanged() {
            scaffoldState.scrollPositionChanged(root.scrollTarget.contentY);
        }
    }

    Item {
        id: appBarArea
        width: root.width
        height: 56

        Loader {
            anchors.fill: parent
            active: root.appBar !== null
            sourceComponent: root.appBar
        }

        BackBlockScope {
            anchors.fill: parent
            visible: root.appBar === null
            active: scaffoldState.searchActive

            CommonPopScope {
                anchors.fill: parent
                interceptPop: scaffoldState.searchActive
                onPopIntercepted: scaffoldState.closeAppBarSearch()

                Rectangle {
                    anchors.fill: parent
                    color: scaffoldState.searchActive ? (Theme.dark ? "#212121" : "#ffffff") : Theme.surface

                    Text {
                        textFormat: Text.PlainText
                        anchors.left: parent.left
                        anchors.leftMargin: 16
                        anchors.right: trailing.left
                        anchors.verticalCenter: parent.verticalCenter
                        visible: !scaffoldState.searchActive
                        text: root.title
                        elide: Text.ElideRight
                        font: Theme.titleLarge
                        color: Theme.onSurface
                    }

                    Loader {
                        anchors.fill: parent
                        active: scaffoldState.searchActive
                        source: "ScaffoldSearchBar.qml"
                    }

                    Row {
                        id: trailing
                        anchors.right: parent.right
                        anchors.rightMargin: 4
                        anchors.verticalCenter: parent.verticalCenter

                        Loader {
                            visible: !scaffoldState.searchActive
                            active: scaffoldState.showSearchButton
                            source: "ScaffoldSearchButton.qml"
                        }
                        Row {
                            id: actionRow
                            visible: !scaffoldState.searchActive
                        }
                    }
                }
            }
        }

        // Made while the page loads; most pages never show it.
        Loader {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 4
            active: scaffoldState.loading
            source: "ScaffoldLoadingBar.qml"
        }
    }

    Flow {
        id: keywordRow
        objectName: "keywordRow"
        anchors.top: appBarArea.bottom
        width: root.width
        padding: scaffoldState.keywords.length > 0 ? 16 : 0
        spacing: 8
        visible: scaffoldState.keywords.length > 0

        Repeater {
            model: scaffoldState.keywords
            delegate: Rectangle {
                id: chip
                required property string modelData
                implicitWidth: chipRow.implicitWidth + 20
                implicitHeight: 32
                radius: 8
                color: Theme.secondaryContainer

                Row {
                    id: chipRow
                    anchors.centerIn: parent
                    spacing: 4
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: chip.modelData
                        font: Theme.labelLarge
                        color: Theme.onSecondaryContainer
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "\ue5cd"
                        font.family: Theme.iconFont
                        font.pixelSize: 18 * Theme.sizeScale
                        color: Theme.onSecondaryContainer
                        TapHandler {
                            onTapped: scaffoldState.removeKeyword(chip.modelData)
                        }
                    }
                }
            }
        }
    }

    Item {
        id: bodyHolder
        anchors.top: keywordRow.visible ? keywordRow.bottom : appBarArea.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
    }

    // The button itself reads the scaffold's visibility and folds its label.
    Loader {
        objectName: "fabHolder"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        active: root.floatingActionButton !== null
        sourceComponent: root.floatingActionButton
    }
}
