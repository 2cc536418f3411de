pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Profiles

// The profiles: one card per profile in a grid, update all and sort while
// there are profiles, and the add button.
CommonScaffold {
    id: root

    objectName: "profilesPage"
    title: L10n.text("profiles", L10n.revision)
    isLoading: profiles.loading

    readonly property ProfilesViewModel model: profiles

    ProfilesViewModel { id: profiles }

    actions: [
        AppBarIconButton {
            objectName: "updateAllButton"
            visible: profiles.hasProfiles
            iconText: "\ue627"
            onClicked: profiles.updateAll()
        },
        AppBarIconButton {
            objectName: "sortButton"
            visible: profiles.hasProfiles
            iconText: "\ue164"
            onClicked: profiles.openSheet(Qt.createComponent(Qt.resolvedUrl("ProfilesSortSheet.qml")))
        }
    ]

    // Its own file: the scaffold makes it outside this file's context.
    floatingActionButton: Qt.createComponent(Qt.resolvedUrl("AddProfileButton.qml"))

    Flickable {
        id: scroll
        objectName: "profilesScroll"
        anchors.fill: parent
        visible: profiles.hasProfiles
        contentWidth: scroll.width
        // Room below the last row for the floating button.
        contentHeight: grid.implicitHeight + 16 + 88
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // Back where the user left it until the user scrolls again.
        property bool restoring: true
        onMovementStarted: scroll.restoring = false
        onContentHeightChanged: if (scroll.restoring) scroll.contentY = Math.max(0, Math.min(profiles.storedScroll(), scroll.contentHeight - scroll.height))
        onMovementEnded: profiles.storeScroll(scroll.contentY)

        Grid {
            id: grid
            objectName: "profilesGrid"
            readonly property real spacingScaled: 14 * Theme.shrinkScale
            x: 16
            y: 16
            width: scroll.width - 32
            columns: profiles.columns
            rowSpacing: grid.spacingScaled
            columnSpacing: grid.spacingScaled

            Repeater {
                model: profiles.cards
                delegate: ProfileItem {
                    width: (grid.width - (grid.columns - 1) * grid.spacingScaled) / grid.columns
                    page: profiles
                }
            }
        }
    }

    EmptyStateView {
        objectName: "emptyState"
        anchors.fill: parent
        visible: !profiles.hasProfiles
        picture: EmptyPicture.Kind.Profile
        text: L10n.text("nullProfileDesc", L10n.revision)
    }
}
