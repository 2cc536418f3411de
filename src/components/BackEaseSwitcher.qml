pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// Icon swaps: the new content turns in from 0.8 of a turn, fades from 0.6 and
// grows from 0 (ease-out-back); the old one leaves the reverse way (ease-in-back).
KeyedSwitcher {
    replaceEnter: Transition {
        NumberAnimation { property: "rotation"; from: 288; to: 360; duration: Theme.durationMedium; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeOutBack }
        NumberAnimation { property: "opacity"; from: 0.6; to: 1; duration: Theme.durationMedium; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeOutBack }
        NumberAnimation { property: "scale"; from: 0; to: 1; duration: Theme.durationMedium; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeOutBack }
    }
    replaceExit: Transition {
        NumberAnimation { property: "rotation"; from: 360; to: 288; duration: Theme.durationMedium; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeInBack }
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: Theme.durationMedium; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeInBack }
        NumberAnimation { property: "scale"; from: 1; to: 0; duration: Theme.durationMedium; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeInBack }
    }
}
