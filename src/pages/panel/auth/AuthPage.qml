import QtQuick

// What every page of the sign-in flow is to its navigator.
FocusScope {
    property string routeName

    // Closes this page (back to the page below) while it is on top.
    signal backRequested
    // Opens another route of the flow above this page.
    signal openRequested(string routeName)
}
