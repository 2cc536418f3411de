pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Main

// The frame every dashboard card draws in: the card itself, the title and
// icon of its header, and the padding and colours the cards share. A card's
// content goes in as the frame's children.
CommonCard {
    id: root

    required property string kind
    required property DashboardCardsModel cards
    required property DashboardViewModel page
    property string title
    property string titleIcon
    readonly property real cardPadding: 16 * Theme.shrinkScale
    readonly property color softText: Theme.alpha(Theme.onSurface, 0.8)
    // Derived colours of the outbound and traffic cards: 30 % and 20 % towards
    // black in a light theme, towards white in a dark one.
    readonly property color darken3PrimaryContainer: Qt.tint(Theme.primaryContainer, Theme.dark ? Qt.rgba(1, 1, 1, 0.3) : Qt.rgba(0, 0, 0, 0.3))
    readonly property color darken2SecondaryContainer: Qt.tint(Theme.secondaryContainer, Theme.dark ? Qt.rgba(1, 1, 1, 0.2) : Qt.rgba(0, 0, 0, 0.2))
}
