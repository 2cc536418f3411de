pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// Swaps its content when `key` changes: the new one fades in and grows from
// 0.4 (ease-in-back), the old one leaves the reverse way (ease-out-back).
KeyedSwitcher {
    replaceEnter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Theme.durationMedium; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeInBack }
        NumberAnimation { property: "scale"; from: 0.4; to: 1; duration: Theme.durationMedium; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeInBack }
    }
    replaceExit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: Theme.durationMedium; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeOutBack }
        NumberAnimation { property: "scale"; from: 1; to: 0.4; duration: Theme.durationMedium; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeOutBack }
    }
}
