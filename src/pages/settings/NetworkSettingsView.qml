import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// The network page's body (components that SectionItems makes, so not bound
// to this file): the System section, then the Options section,
// each row in its section card.
ListView {
    id: root

    clip: true
    bottomMargin: 16
    model: ObjectModel {
        SectionItems {
            width: root.width
            header: L10n.text("system", L10n.revision)
            items: [
                Component { SystemProxyItem { objectName: "systemProxyItem" } },
                Component { BypassDomainItem { objectName: "bypassDomainItem" } }
            ]
        }
        SectionItems {
            width: root.width
            header: L10n.text("options", L10n.revision)
            items: [
                Component { TunItem { objectName: "tunItem" } },
                Component { AutoSetSystemDnsItem { objectName: "autoSetSystemDnsItem" } },
                Component { StackModeItem { objectName: "stackModeItem" } }
            ]
        }
    }
}
