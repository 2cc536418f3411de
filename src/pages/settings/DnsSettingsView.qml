pragma ComponentBehavior: Bound
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Settings

// The DNS page's body: the override switch, the Options section and the
// Fallback filter section. Every row stays editable whatever the switch says.
Flickable {
    id: root

    readonly property DnsSettingsModel settings: dns

    clip: true
    contentHeight: rows.implicitHeight + 16
    boundsBehavior: Flickable.StopAtBounds

    Column {
        id: rows
        width: root.width

        ListItem {
            objectName: "overrideDnsRow"; width: root.width; leftPadding: 16; rightPadding: 8
            title: dns.text("overrideDns", dns.revision)
            subtitle: dns.text("overrideDnsDesc", dns.revision)
            delegateKind: ListItem.Delegate.Switch
            value: dns.overrideDns
            onToggled: (next) => { dns.overrideDns = next }
        }
        ListHeader { width: root.width; title: dns.text("options", dns.revision) }
        ListItem {
            objectName: "enableRow"; width: root.width; leftPadding: 16; rightPadding: 8
            title: dns.text("status", dns.revision)
            subtitle: dns.text("statusDesc", dns.revision)
            delegateKind: ListItem.Delegate.Switch
            value: dns.enable
            onToggled: (next) => { dns.enable = next }
        }
        ListItem {
            id: listenRow
            objectName: "listenRow"; width: root.width; leftPadding: 16; rightPadding: 16
            title: dns.text("listen", dns.revision)
            subtitle: dns.listen
            onTapped: dns.editText("listen", listenRow.title)
        }
        ListItem {
            objectName: "useHostsRow"; width: root.width; leftPadding: 16; rightPadding: 8
            title: dns.text("useHosts", dns.revision)
            subtitle: ""
            delegateKind: ListItem.Delegate.Switch
            value: dns.useHosts
            onToggled: (next) => { dns.useHosts = next }
        }
        ListItem {
            objectName: "useSystemHostsRow"; width: root.width; leftPadding: 16; rightPadding: 8
            title: dns.text("useSystemHosts", dns.revision)
            subtitle: ""
            delegateKind: ListItem.Delegate.Switch
            value: dns.useSystemHosts
            onToggled: (next) => { dns.useSystemHosts = next }
        }
        ListItem {
            objectName: "ipv6Row"; width: root.width; leftPadding: 16; rightPadding: 8
            title: "IPv6"
            subtitle: ""
            delegateKind: ListItem.Delegate.Switch
            value: dns.ipv6
            onToggled: (next) => { dns.ipv6 = next }
        }
        ListItem {
            objectName: "respectRulesRow"; width: root.width; leftPadding: 16; rightPadding: 8
            title: dns.text("respectRules", dns.revision)
            subtitle: dns.text("respectRulesDesc", dns.revision)
            delegateKind: ListItem.Delegate.Switch
            value: dns.respectRules
            onToggled: (next) => { dns.respectRules = next }
        }
        ListItem {
            objectName: "preferH3Row"; width: root.width; leftPadding: 16; rightPadding: 8
            title: "PreferH3"
            subtitle: dns.text("preferH3Desc", dns.revision)
            delegateKind: ListItem.Delegate.Switch
            value: dns.preferH3
            onToggled: (next) => { dns.preferH3 = next }
        }
        ListItem {
            objectName: "enhancedModeRow"; width: root.width; leftPadding: 16; rightPadding: 16
            title: dns.text("dnsMode", dns.revision)
            subtitle: dns.enhancedMode
            onTapped: dns.chooseDnsMode()
        }
        ListItem {
            id: fakeIpRangeRow
            objectName: "fakeIpRangeRow"; width: root.width; leftPadding: 16; rightPadding: 16
            title: dns.text("fakeipRange", dns.revision)
            subtitle: dns.fakeIpRange
            onTapped: dns.editText("fakeIpRange", fakeIpRangeRow.title)
        }
        ListItem {
            id: fakeIpFilterRow
            objectName: "fakeIpFilterRow"; width: root.width; leftPadding: 16; rightPadding: 16
            title: dns.text("fakeipFilter", dns.revision)
            subtitle: ""
            onTapped: dns.editList("fakeIpFilter", fakeIpFilterRow.title, listEditor)
        }
        ListItem {
            id: defaultNameserverRow
            objectName: "defaultNameserverRow"; width: root.width; leftPadding: 16; rightPadding: 16
            title: dns.text("defaultNameserver", dns.revision)
            subtitle: dns.text("defaultNameserverDesc", dns.revision)
            onTapped: dns.editList("defaultNameserver", defaultNameserverRow.title, listEditor)
        }
        ListItem {
            objectName: "nameserverPolicyRow"; width: root.width; leftPadding: 16; rightPadding: 16
            title: dns.text("nameserverPolicy", dns.revision)
            subtitle: dns.text("nameserverPolicyDesc", dns.revision)
            onTapped: dns.editNameserverPolicy(mapEditor)
        }
        ListItem {
            id: nameserverRow
            objectName: "nameserverRow"; width: root.width; leftPadding: 16; rightPadding: 16
            title: dns.text("nameserver", dns.revision)
            subtitle: dns.text("nameserverDesc", dns.revision)
            onTapped: dns.editList("nameserver", nameserverRow.title, listEditor)
        }
        ListItem {
            id: fallbackRow
            objectName: "fallbackRow"; width: root.width; leftPadding: 16; rightPadding: 16
            title: dns.text("fallback", dns.revision)
            subtitle: dns.text("fallbackDesc", dns.revision)
            onTapped: dns.editList("fallback", fallbackRow.title, listEditor)
        }
        ListItem {
            id: proxyServerNameserverRow
            objectName: "proxyServerNameserverRow"; width: root.width; leftPadding: 16; rightPadding: 16
            title: dns.text("proxyNameserver", dns.revision)
            subtitle: dns.text("proxyNameserverDesc", dns.revision)
            onTapped: dns.editList("proxyServerNameserver", proxyServerNameserverRow.title, listEditor)
        }
        ListHeader { width: root.width; title: dns.text("fallbackFilter", dns.revision) }
        ListItem {
            objectName: "geoipRow"; width: root.width; leftPadding: 16; rightPadding: 8
            title: "Geoip"
            subtitle: ""
            delegateKind: ListItem.Delegate.Switch
            value: dns.geoip
            onToggled: (next) => { dns.geoip = next }
        }
        ListItem {
            id: geoipCodeRow
            objectName: "geoipCodeRow"; width: root.width; leftPadding: 16; rightPadding: 16
            title: dns.text("geoipCode", dns.revision)
            subtitle: dns.geoipCode
            onTapped: dns.editText("geoipCode", geoipCodeRow.title)
        }
        ListItem {
            id: geositeRow
            objectName: "geositeRow"; width: root.width; leftPadding: 16; rightPadding: 16
            title: "Geosite"
            subtitle: ""
            onTapped: dns.editList("geosite", geositeRow.title, listEditor)
        }
        ListItem {
            id: ipcidrRow
            objectName: "ipcidrRow"; width: root.width; leftPadding: 16; rightPadding: 16
            title: dns.text("ipcidr", dns.revision)
            subtitle: ""
            onTapped: dns.editList("ipcidr", ipcidrRow.title, listEditor)
        }
        ListItem {
            id: domainRow
            objectName: "domainRow"; width: root.width; leftPadding: 16; rightPadding: 16
            title: dns.text("domain", dns.revision)
            subtitle: ""
            onTapped: dns.editList("domain", domainRow.title, listEditor)
        }
    }

    DnsSettingsModel { id: dns }

    Component {
        id: listEditor
        ListInputPage { objectName: "dnsListEditor" }
    }
    Component {
        id: mapEditor
        MapInputPage { objectName: "dnsMapEditor" }
    }
}
