import QtQuick
import QtQuick.Controls
import Vantorel.Shell

// The sign-in flow's own navigator; its first route is the login page's.
StackView {
    id: root
    objectName: "AuthNavigator"

    initialItem: PagePlace {
        objectName: Shell.authInitialRoute
        label: Shell.authInitialRoute
    }
}
