pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// Developer mode: the switch, then the test and maintenance options.
SettingsPageFrame {
    id: root
    objectName: "DeveloperPage"

    titleKey: "developerMode"

    DeveloperPageModel { id: developer }

    Flickable {
        id: list
        anchors.fill: parent
        clip: true
        contentHeight: body.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: body
            x: 16
            y: 8
            width: list.width - 32
            spacing: 8

            CommonCard {
                id: switchCard
                width: body.width
                type: CommonCard.Type.Filled
                pressable: false
                ListItem {
                    objectName: "developerSwitch"
                    width: switchCard.width
                    title: L10n.text("developerMode", L10n.revision)
                    delegateKind: ListItem.Delegate.Switch
                    value: developer.developerMode
                    leftPadding: 16
                    rightPadding: 8
                    onToggled: (next) => { developer.developerMode = next }
                }
            }

            Item { width: 1; height: 8 }

            ListHeader {
                width: body.width
                title: L10n.text("options", L10n.revision)
            }

            Repeater {
                model: developer.options
                delegate: CommonCard {
                    id: option
                    required property var modelData
                    objectName: "option_" + option.modelData.name
                    width: body.width
                    type: CommonCard.Type.Filled
                    ListItem {
                        width: option.width
                        title: L10n.text(option.modelData.name, L10n.revision)
                        leftPadding: 16
                        rightPadding: 16
                        onTapped: developer.run(option.modelData.name, option)
                    }
                }
            }
        }
    }
}
