import QtQuick

// The app's page route: the page fades in and grows from 0.95 about its
// centre, 200 ms forwards and 260 ms backwards.
Transition {
    id: root

    property bool forwards: true

    ParallelAnimation {
        NumberAnimation {
            property: "opacity"
            from: root.forwards ? 0 : 1
            to: root.forwards ? 1 : 0
            duration: root.forwards ? 200 : 260
            easing.type: Easing.Bezier
            easing.bezierCurve: [0.645, 0.045, 0.355, 1.0, 1.0, 1.0]
        }
        NumberAnimation {
            property: "scale"
            from: root.forwards ? 0.95 : 1
            to: root.forwards ? 1 : 0.95
            duration: root.forwards ? 200 : 260
            easing.type: Easing.Bezier
            easing.bezierCurve: [0.645, 0.045, 0.355, 1.0, 1.0, 1.0]
        }
    }
}
