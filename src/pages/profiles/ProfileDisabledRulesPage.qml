pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components
import Vantorel.Pages.Profiles

// The global rules with a switch each: off leaves the rule out of this profile only.
Item {
    id: root
    objectName: "ProfileDisabledRulesPage"

    property OverlayRoute route: null
    property string profileKey: ""

    implicitWidth: 100000
    implicitHeight: 100000

    ProfileDisabledRulesModel {
        id: globalRules
        profileKey: root.profileKey
    }

    PageScaffold {
        anchors.fill: parent
        title: L10n.text("editGlobalRules", L10n.revision)
        hasOnBack: true
        onBack: if (root.route !== null) root.route.close()

        ListView {
            id: list
            objectName: "globalRules"
            anchors.fill: parent
            anchors.margins: 16
            spacing: 6
            clip: true
            model: globalRules.rules
            delegate: CommonCard {
                id: row
                required property string modelData
                required property int index
                readonly property bool on: globalRules.enabled[row.index] === true
                objectName: "globalRuleRow"
                width: ListView.view.width
                type: CommonCard.Type.Filled
                implicitHeight: Math.max(52, ruleText.implicitHeight + 24)
                onClicked: globalRules.setEnabled(row.index, !row.on)

                Text {
                    id: ruleText
                    x: 16
                    width: row.width - 96
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData
                    textFormat: Text.PlainText
                    font.family: Theme.monoFont
                    font.pixelSize: Theme.bodyMedium.pixelSize
                    color: row.foreground
                    wrapMode: Text.WrapAnywhere
                }
                Switch {
                    objectName: "ruleSwitch"
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    checked: row.on
                    onToggled: globalRules.setEnabled(row.index, checked)
                }
            }
        }

        EmptyStateView {
            objectName: "emptyState"
            anchors.fill: parent
            visible: globalRules.empty
            picture: EmptyPicture.Kind.Rule
            text: globalRules.emptyText
        }
    }
}
