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
        ListHeader { width: root.width; title: texts.text("system", texts.revision) }
        SystemProxyItem { objectName: "systemProxyItem"; width: root.width }
        BypassDomainItem { objectName: "bypassDomainItem"; width: root.width }
        ListHeader { width: root.width; title: texts.text("options", texts.revision) }
        TunItem { objectName: "tunItem"; width: root.width }
        AutoSetSystemDnsItem { objectName: "autoSetSystemDnsItem"; width: root.width }
        StackModeItem { objectName: "stackModeItem"; width: root.width }
    }

    NetworkSettingsModel { id: texts }
}
