pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantorel.Components

// A list row. With the switch delegate the trailing view is a switch and a tap
// anywhere flips it once; with the radio delegate the radio sits at the end and
// the row's own trailing view moves to the leading place. With an input,
// options or open delegate a tap opens its dialog or page.
ItemDelegate {
    id: root

    enum Delegate { None, Switch, Radio }

    property string title: ""
    property string subtitle: ""
    // The title's font; a rule or code row gives the monospace family.
    property font titleFont: Theme.bodyLarge
    property Component leadingComponent: null
    // A glyph of the icon font in the leading place (a component of the
    // caller's cannot always be made by the row's Loader).
    property string leadingGlyph: ""
    property Component trailingComponent: null
    property int delegateKind: ListItem.Delegate.None
    property ListItemDelegate delegate: null
    property bool value: false
    property real minVerticalPadding: 12
    property real minTileHeight: 0
    property real horizontalTitleGap: 16
    signal toggled(bool value)
    signal tapped()

    highlighted: false
    leftPadding: 16
    rightPadding: 16
    topPadding: root.minVerticalPadding
    bottomPadding: root.minVerticalPadding
    implicitHeight: Math.max(root.minTileHeight, contentItem.implicitHeight + root.topPadding + root.bottomPadding)
    background: Item {}

    onClicked: {
        if (root.delegate !== null)
            root.delegate.activate()
        else if (root.delegateKind === ListItem.Delegate.None)
            root.tapped()
        else
            root.toggled(root.delegateKind === ListItem.Delegate.Switch ? !root.value : true)
    }

    contentItem: RowLayout {
        spacing: root.horizontalTitleGap
        Text {
            objectName: "leadingGlyph"
            textFormat: Text.PlainText
            visible: root.leadingGlyph.length > 0
            text: root.leadingGlyph
            font.family: Theme.iconFont
            font.pixelSize: 24 * Theme.sizeScale
            color: Theme.onSurfaceVariant
        }
        Loader {
            active: root.delegateKind === ListItem.Delegate.Radio ? root.trailingComponent !== null : root.leadingComponent !== null
            visible: active
            sourceComponent: root.delegateKind === ListItem.Delegate.Radio ? root.trailingComponent : root.leadingComponent
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                objectName: "rowTitle"
                text: root.title
                font: root.titleFont
                color: Theme.onSurface
                elide: Text.ElideRight
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: root.subtitle.length > 0
                text: root.subtitle
                font: Theme.bodyMedium
                color: Theme.onSurfaceVariant
                wrapMode: Text.Wrap
            }
        }
        Switch {
            objectName: "rowSwitch"
            visible: root.delegateKind === ListItem.Delegate.Switch
            checked: root.value
            onToggled: root.toggled(checked)
        }
        RadioButton {
            visible: root.delegateKind === ListItem.Delegate.Radio
            checked: root.value
            onClicked: root.toggled(true)
        }
        Loader {
            active: root.delegateKind === ListItem.Delegate.None && root.trailingComponent !== null
            visible: active
            sourceComponent: root.trailingComponent
        }
    }
}
