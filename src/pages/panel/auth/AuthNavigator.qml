pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components
import Vantorel.Pages.Panel

// The whole interface while signed out: its own stack of the login, register
// and reset-password pages. Back never leaves it; it returns to the page below.
CommonPopScope {
    id: root
    objectName: "AuthNavigator"

    readonly property StackView stack: stack
    readonly property Item currentItem: stack.currentItem
    readonly property int depth: stack.depth

    interceptPop: true
    onPopIntercepted: if (stack.depth > 1) stack.pop()

    // Pushes the route's page; its back closes it only while it is on top.
    function open(routeName: string) {
        root.forceActiveFocus()
        const page = stack.push(routes.sourceOf(routeName), { routeName: routeName },
                                stack.depth === 0 ? StackView.Immediate : StackView.PushTransition) as AuthPage
        page.backRequested.connect(() => { if (stack.currentItem === page) stack.pop() })
        page.openRequested.connect(name => root.open(name))
    }

    AuthRoutes {
        id: routes
    }

    Component.onCompleted: root.open(routes.initialRoute)

    StackView {
        id: stack
        objectName: "authStack"
        anchors.fill: parent

        // The entering page fades in and grows from 96 %; the page below stays.
        pushEnter: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 220; easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1.0, 1.0] }
            NumberAnimation { property: "scale"; from: 0.96; to: 1; duration: 220; easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1.0, 1.0] }
        }
        pushExit: Transition {}
        popEnter: Transition {}
        // The same way back on the ease-in cubic curve (run from the end, hence mirrored).
        popExit: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 180; easing.type: Easing.Bezier; easing.bezierCurve: [0.325, 0.81, 0.45, 0.945, 1.0, 1.0] }
            NumberAnimation { property: "scale"; from: 1; to: 0.96; duration: 180; easing.type: Easing.Bezier; easing.bezierCurve: [0.325, 0.81, 0.45, 0.945, 1.0, 1.0] }
        }
        replaceEnter: Transition {}
        replaceExit: Transition {}
    }
}
