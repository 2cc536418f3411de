pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components
import Vantorel.Pages.Profiles

// One profile's override: the mode cards, then the profile's added rules in
// standard mode or the script choice in script mode. Back clears a rule
// selection before it leaves.
CommonPopScope {
    id: root
    objectName: "ProfileOverridePage"

    property OverlayRoute route: null
    property string profileKey: ""
    readonly property ProfileOverrideModel model: overrides

    implicitWidth: 100000
    implicitHeight: 100000
    interceptPop: true
    onPopIntercepted: if (overrides.back()) root.leave()

    function leave() {
        if (root.route !== null)
            root.route.close()
    }

    ProfileOverrideModel {
        id: overrides
        profileKey: root.profileKey
    }

    PageScaffold {
        anchors.fill: parent
        title: L10n.text("override", L10n.revision)
        hasOnBack: true
        onBack: root.popIntercepted()

        actions: [
            AppBarFilledButton {
                objectName: "previewButton"
                y: 6
                text: L10n.text("preview", L10n.revision)
                onClicked: overrides.preview()
            }
        ]

        Flickable {
            id: scroll
            anchors.fill: parent
            contentHeight: body.implicitHeight + 32
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            interactive: !rulesList.dragging

            Column {
                id: body
                x: 16
                width: scroll.width - 32
                spacing: 8

                InfoHeader {
                    width: parent.width
                    label: L10n.text("overrideMode", L10n.revision)
                }
                Row {
                    spacing: 12
                    Repeater {
                        model: [
                            { type: 0, icon: "star", name: "standard" },
                            { type: 1, icon: "rocket_launch", name: "script" }
                        ]
                        delegate: CommonCard {
                            id: modeCard
                            required property var modelData
                            objectName: "mode_" + modeCard.modelData.name
                            isSelected: overrides.overwriteType === modeCard.modelData.type
                            implicitWidth: modeRow.implicitWidth + 32
                            implicitHeight: 48
                            onClicked: overrides.setType(modeCard.modelData.type)
                            Row {
                                id: modeRow
                                x: 16
                                height: modeCard.height
                                spacing: 8
                                Text {
                                    textFormat: Text.PlainText
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: modeCard.modelData.icon
                                    font.family: Theme.iconFont
                                    font.pixelSize: 20 * Theme.sizeScale
                                    color: modeCard.foreground
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: L10n.text(modeCard.modelData.name, L10n.revision)
                                    font: Theme.labelLarge
                                    color: modeCard.foreground
                                }
                            }
                        }
                    }
                }
                Text {
                    objectName: "modeDescription"
                    textFormat: Text.PlainText
                    width: parent.width
                    text: overrides.modeDescription
                    font: Theme.bodySmall
                    color: Theme.onSurfaceVariant
                    wrapMode: Text.Wrap
                }

                // Standard mode: the profile's own rules.
                Column {
                    objectName: "standardSection"
                    width: parent.width
                    visible: overrides.overwriteType === 0
                    spacing: 8

                    InfoHeader {
                        width: parent.width
                        label: L10n.text("addedRules", L10n.revision)
                        AppBarIconButton {
                            objectName: "deleteRulesButton"
                            visible: overrides.hasSelection
                            iconText: "delete"
                            onClicked: overrides.deleteSelected()
                        }
                        AppBarFilledButton {
                            objectName: "selectAllButton"
                            visible: overrides.hasSelection
                            text: L10n.text("selectAll", L10n.revision)
                            onClicked: overrides.selectAll()
                        }
                        AppBarFilledButton {
                            objectName: "addRuleButton"
                            visible: !overrides.hasSelection
                            text: L10n.text("add", L10n.revision)
                            onClicked: overrides.editRule(-1)
                        }
                    }

                    RuleDragList {
                        id: rulesList
                        objectName: "addedRules"
                        width: parent.width
                        rules: overrides.rules
                        selected: overrides.selected
                        onEdit: (row) => overrides.editRule(row)
                        onToggle: (row) => overrides.toggleSelection(row)
                        onMoved: (from, to) => overrides.moveRule(from, to)
                    }

                    CommonCard {
                        objectName: "globalRulesLink"
                        width: parent.width
                        implicitHeight: 56
                        onClicked: overrides.openPage(Qt.createComponent(Qt.resolvedUrl("ProfileDisabledRulesPage.qml")))
                        Text {
                            x: 16
                            anchors.verticalCenter: parent.verticalCenter
                            text: L10n.text("controlGlobalAddedRules", L10n.revision)
                            font: Theme.bodyLarge
                            color: Theme.onSurface
                        }
                        Text {
                            anchors.right: parent.right
                            anchors.rightMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            text: "arrow_forward"
                            font.family: Theme.iconFont
                            font.pixelSize: 20 * Theme.sizeScale
                            color: Theme.onSurfaceVariant
                        }
                    }
                }

                // Script mode: one script, or none.
                Column {
                    objectName: "scriptSection"
                    width: parent.width
                    visible: overrides.overwriteType === 1
                    spacing: 8

                    InfoHeader {
                        width: parent.width
                        label: L10n.text("overrideScript", L10n.revision)
                    }
                    Repeater {
                        model: overrides.scriptLabels
                        delegate: CommonCard {
                            id: scriptCard
                            required property string modelData
                            required property int index
                            objectName: "scriptRow"
                            type: CommonCard.Type.Filled
                            width: parent.width
                            implicitHeight: 52
                            onClicked: overrides.selectScript(scriptCard.index)
                            Row {
                                x: 8
                                height: scriptCard.height
                                spacing: 4
                                RadioButton {
                                    objectName: "scriptRadio"
                                    anchors.verticalCenter: parent.verticalCenter
                                    checked: overrides.chosenScript === scriptCard.index
                                    onClicked: overrides.selectScript(scriptCard.index)
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: scriptCard.modelData
                                    font: Theme.bodyLarge
                                    color: scriptCard.foreground
                                }
                            }
                        }
                    }
                    CommonCard {
                        objectName: "scriptsLink"
                        width: parent.width
                        implicitHeight: 56
                        onClicked: overrides.openPage(Qt.createComponent("qrc:/qt/qml/Vantorel/Pages/Settings/ScriptsPage.qml"))
                        Text {
                            x: 16
                            anchors.verticalCenter: parent.verticalCenter
                            text: L10n.text("goToConfigureScript", L10n.revision)
                            font: Theme.bodyLarge
                            color: Theme.onSurface
                        }
                        Text {
                            anchors.right: parent.right
                            anchors.rightMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            text: "arrow_forward"
                            font.family: Theme.iconFont
                            font.pixelSize: 20 * Theme.sizeScale
                            color: Theme.onSurfaceVariant
                        }
                    }
                }
            }
        }
    }
}
