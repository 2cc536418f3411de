pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// A fade-through swap of 300 ms: the old content fades out in the first third,
// then the new one fades in while growing from 92 %.
KeyedSwitcher {
    replaceEnter: Transition {
        SequentialAnimation {
            PropertyAction { property: "opacity"; value: 0 }
            PauseAnimation { duration: 105 }
            ParallelAnimation {
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 195; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.decelerate }
                NumberAnimation { property: "scale"; from: 0.92; to: 1; duration: 195; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.decelerate }
            }
        }
    }
    replaceExit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 105 }
    }
}
