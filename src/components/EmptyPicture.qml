pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components

// An empty-state picture: a recoloured SVG on a star-shaped backdrop.
Item {
    id: root

    enum Kind { Log, Proxy, Data, Profile, Script, Rule, Connection }

    property int kind: EmptyPicture.Kind.Data
    // points, inner ratio, point rounding, valley rounding, rotation, squash
    readonly property var star: [
        [5, 0.8, 0.7, 0.1, 0, 0.5], [12, 0.8, 0.5, 0.4, 0, 0.6], [3, 1, 0.3, 0.5, 0, 0.2],
        [8, 0.6, 1, 0, 0, 1], [3, 0.6, 0.6, 0.2, 0, 0.1], [7, 0.3, 0.9, 0.1, 0, 0],
        [4, 0.1, 1, 0, 0.7853981633974483, 1]][root.kind]
    readonly property string asset: ["log", "proxy", "data", "profile", "script", "rule", "connection"][root.kind]
    property string pathOverride: ""

    implicitWidth: 200
    implicitHeight: 200

    StarShape {
        anchors.fill: parent
        points: root.star[0]
        innerRadiusRatio: root.star[1]
        pointRounding: root.star[2]
        valleyRounding: root.star[3]
        starRotation: root.star[4]
        squash: root.star[5]
        color: root.kind === EmptyPicture.Kind.Log ? Theme.primaryContainer : Theme.secondaryContainer
    }
    ThemedSvgPicture {
        id: picture
        anchors.fill: parent
        path: root.pathOverride.length > 0 ? root.pathOverride : "assets/images/empty/" + root.asset + ".svg"
        secondaryContainer: Theme.secondaryContainer
        primary: Theme.primary
        surface: Theme.surface
        outlineVariant: Theme.outlineVariant
    }
    Text {
        objectName: "errorIcon"
        anchors.centerIn: parent
        visible: picture.status === ThemedSvgPicture.Error
        text: "\ue000"
        font.family: Theme.iconFont
        font.pixelSize: 48 * Theme.sizeScale
        color: Theme.error
    }
}
