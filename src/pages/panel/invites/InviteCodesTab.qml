pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vantorel.Components
import Vantorel.Pages.Panel

// The invite codes as chips, Generate New Code, and the link of the selected code.
Flickable {
    id: root

    required property InvitesModel invites
    property color cardColor
    property color cardBorder

    contentWidth: width
    contentHeight: card.height + 24
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    Rectangle {
        id: card
        x: 16
        width: root.width - 32
        height: column.implicitHeight + 40
        radius: 20
        color: root.cardColor
        border.width: 1.5
        border.color: root.cardBorder

        Column {
            id: column
            x: 20
            y: 20
            width: parent.width - 40

            Text {
                text: L10n.text("panelInviteCode", L10n.revision)
                font.pixelSize: Theme.titleCompact.pixelSize
                font.bold: true
                color: Theme.onSurface
            }
            Item { width: 1; height: 4 }
            Text {
                text: L10n.text("panelCodeTapHint", L10n.revision)
                font.pixelSize: Theme.bodySmall.pixelSize
                color: Theme.onSurfaceVariant
            }
            Item { width: 1; height: 16 }
            Flow {
                objectName: "codeChips"
                width: parent.width
                spacing: 10
                visible: root.invites.codes.length > 0
                Repeater {
                    model: root.invites.codes
                    delegate: InviteCodeChip {
                        required property string modelData
                        objectName: "chip_" + modelData
                        code: modelData
                        selected: root.invites.selectedCode === modelData
                        doubleTapInterval: root.invites.doubleTapInterval
                        onTapped: root.invites.selectInviteCode(modelData)
                        onDoubleTapped: root.invites.copyInviteCode(modelData)
                    }
                }
            }
            Text {
                objectName: "noCodes"
                width: parent.width
                visible: root.invites.codes.length === 0
                wrapMode: Text.Wrap
                text: L10n.text("panelNoInviteCodes", L10n.revision)
                font.pixelSize: Theme.bodyMedium.pixelSize
                color: Theme.onSurfaceVariant
            }
            Item { width: 1; height: 20 }
            Button {
                id: generate
                objectName: "generateButton"
                width: parent.width
                height: 50
                enabled: !root.invites.generatingCode
                onClicked: root.invites.createInviteCode()
                background: Rectangle {
                    radius: 14
                    color: Theme.primary
                    opacity: root.invites.generatingCode ? 0.7 : 1
                }
                contentItem: Item {
                    Row {
                        anchors.centerIn: parent
                        spacing: 8
                        BusyIndicator {
                            objectName: "generateSpinner"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: root.invites.generatingCode
                            running: root.invites.generatingCode
                            width: 18
                            height: 18
                            padding: 0
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: !root.invites.generatingCode
                            text: "\ue145"
                            font.family: Theme.iconFont
                            font.pixelSize: 20 * Theme.sizeScale
                            color: "white"
                        }
                        Text {
                            objectName: "generateLabel"
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.invites.generatingCode ? L10n.text("panelGenerating", L10n.revision)
                                : L10n.text("panelGenerateCode", L10n.revision)
                            font.pixelSize: Theme.bodyProminent.pixelSize
                            font.bold: true
                            color: "white"
                        }
                    }
                }
            }
            Item { width: 1; height: 24 }
            Rectangle {
                width: parent.width
                height: 1
                color: root.cardBorder
            }
            Item { width: 1; height: 20 }
            Text {
                text: L10n.text("panelInviteLink", L10n.revision)
                font.pixelSize: Theme.titleCompact.pixelSize
                font.bold: true
                color: Theme.onSurface
            }
            Item { width: 1; height: 12 }
            Rectangle {
                width: parent.width
                height: linkText.implicitHeight + 24
                visible: root.invites.inviteLink !== ""
                radius: 14
                color: Theme.alpha(Theme.onSurfaceVariant, 0.08)
                Text {
                    id: linkText
                    objectName: "inviteLink"
                    textFormat: Text.PlainText
                    x: 14
                    y: 12
                    width: parent.width - 28
                    wrapMode: Text.WrapAnywhere
                    text: root.invites.inviteLink
                    font.family: Theme.monoFont
                    font.pixelSize: Theme.bodyCompact.pixelSize
                    color: Theme.onSurface
                }
            }
            Item { width: 1; height: 12; visible: root.invites.inviteLink !== "" }
            CopyLinkButton {
                objectName: "copyLinkButton"
                width: parent.width
                visible: root.invites.inviteLink !== ""
                glyph: "\ue14d"
                label: L10n.text("panelCopyInviteLink", L10n.revision)
                onClicked: root.invites.copyInviteLink()
            }
            Text {
                objectName: "linkHint"
                width: parent.width
                visible: root.invites.inviteLink === ""
                wrapMode: Text.Wrap
                text: L10n.text("panelInviteLinkHint", L10n.revision)
                font.pixelSize: Theme.bodyMedium.pixelSize
                color: Theme.onSurfaceVariant
            }
        }
    }
}
