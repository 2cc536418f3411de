import QtQuick
import Vantorel.Components
import Vantorel.Shell

// The place of a page (or a dialog) whose view is not part of the app yet;
// it takes what the real view is given.
Item {
    property string label
    property RouteHandle closeRoute
    property var plan
    property string message
    property string link
    property OverlayRoute route
}
