pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// The network page's body: the System section, then the Options section.
ListView {
    id: root

    clip: true
    bottomMargin: 16
    model: ObjectModel {
        ListHeader { width: root.width; title: rows.text("system") }
        SystemProxyItem { width: root.width; model: rows }
        BypassDomainItem { width: root.width; model: rows }
        ListHeader { width: root.width; title: rows.text("options") }
        TunItem { width: root.width; model: rows }
        AutoSetSystemDnsItem { width: root.width; model: rows }
        StackModeItem { width: root.width; model: rows }
    }

    NetworkSettingsModel { id: rows }
}
