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
            title: L10n.text("overrideDns", L10n.revision)
            subtitle: L10n.text("overrideDnsDesc", L10n.revision)
            delegateKind: ListItem.Delegate.Switch
            value: dns.overrideDns
            onToggled: (next) => { dns.overrideDns = next }
        }
        ListHeader { width: root.width; title: L10n.text("options", L10n.revision) }
        ListItem {
            objectName: "enableRow"; width: root.width; leftPadding: 16; rightPadding: 8
            title: L10n.text("status", L10n.revision)
            subtitle: L10n.text("statusDesc", L10n.revision)
            delegateKind: ListItem.Delegate.Switch
            value: dns.enable
            onToggled: (next) => { dns.enable = next }
        }
        ListItem {
            id: listenRow
            objectName: "listenRow"; width: root.width; leftPadding: 16; rightPadding: 16
            title: L10n.text("listen", L10n.revision)
            subtitle: dns.listen
            onTapped: dns.editText("listen", listenRow.title)
        }
        ListItem {
            objectName: "useHostsRow"; width: root.width; leftPadding: 16; rightPadding: 8
            title: L10n.text("useHosts", L10n.revision)
            subtitle: ""
            delegateKind: ListItem.Delegate.Switch
            value: dns.useHosts
            onToggled: (next) => { dns.useHosts = next }
        }
        ListItem {
            objectName: "useSystemHostsRow"; width: root.width; leftPadding: 16; rightPadding: 8
            title: L10n.text("useSystemHosts", L10n.revision)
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
            title: L10n.text("respectRules", L10n.revision)
            subtitle: L10n.text("respectRulesDesc", L10n.revision)
            delegateKind: ListItem.Delegate.Switch
            value: dns.respectRules
            onToggled: (next) => { dns.respectRules = next }
        }
        ListItem {
            objectName: "preferH3Row"; width: root.width; leftPadding: 16; rightPadding: 8
            title: "PreferH3"
            subtitle: L10n.text("preferH3Desc", L10n.revision)
            delegateKind: ListItem.Delegate.Switch
            value: dns.preferH3
            onToggled: (next) => { dns.preferH3 = next }
        }
        ListItem {
            objectName: "enhancedModeRow"; width: root.width; leftPadding: 16; rightPadding: 16
            title: L10n.text("dnsMode", L10n.revision)
            subtitle: dns.enhancedMode
            onTapped: dns.chooseDnsMode()
        }
        ListItem {
            id: fakeIpRangeRow
            objectName: "fakeIpRangeRow"; width: root.width; leftPadding: 16; rightPadding: 16
            title: L10n.text("fakeipRange", L10n.revision)
            subtitle: dns.fakeIpRange
            onTapped: dns.editText("fakeIpRange", fakeIpRangeRow.title)
        }
        ListItem {
            id: fakeIpFilterRow
            objectName: "fakeIpFilterRow"; width: root.width; leftPadding: 16; rightPadding: 16
            title: L10n.text("fakeipFilter", L10n.revision)
            subtitle: ""
            onTapped: dns.editList("fakeIpFilter", fakeIpFilterRow.title, listEditor)
        }
        ListItem {
            id: defaultNameserverRow
            objectName: "defaultNameserverRow"; width: root.width; leftPadding: 16; rightPadding: 16
            title: L10n.text("defaultNameserver", L10n.revision)
            subtitle: L10n.text("defaultNameserverDesc", L10n.revision)
            onTapped: dns.editList("defaultNameserver", defaultNameserverRow.title, listEditor)
        }
        ListItem {
            objectName: "nameserverPolicyRow"; width: root.width; leftPadding: 16; rightPadding: 16
            title: L10n.text("nameserverPolicy", L10n.revision)
            subtitle: L10n.text("nameserverPolicyDesc", L10n.revision)
            onTapped: dns.editNameserverPolicy(mapEditor)
        }
        ListItem {
            id: nameserverRow
            objectName: "nameserverRow"; width: root.width; leftPadding: 16; rightPadding: 16
            title: L10n.text("nameserver", L10n.revision)
            subtitle: L10n.text("nameserverDesc", L10n.revision)
            onTapped: dns.editList("nameserver", nameserverRow.title, listEditor)
        }
        ListItem {
            id: fallbackRow
            objectName: "fallbackRow"; width: root.width; leftPadding: 16; rightPadding: 16
            title: L10n.text("fallback", L10n.revision)
            subtitle: L10n.text("fallbackDesc", L10n.revision)
            onTapped: dns.editList("fallback", fallbackRow.title, listEditor)
        }
        ListItem {
            id: proxyServerNameserverRow
            objectName: "proxyServerNameserverRow"; width: root.width; leftPadding: 16; rightPadding: 16
            title: L10n.text("proxyNameserver", L10n.revision)
            subtitle: L10n.text("proxyNameserverDesc", L10n.revision)
            onTapped: dns.editList("proxyServerNameserver", proxyServerNameserverRow.title, listEditor)
        }
        ListHeader { width: root.width; title: L10n.text("fallbackFilter", L10n.revision) }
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
            title: L10n.text("geoipCode", L10n.revision)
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
            title: L10n.text("ipcidr", L10n.revision)
            subtitle: ""
            onTapped: dns.editList("ipcidr", ipcidrRow.title, listEditor)
        }
        ListItem {
            id: domainRow
            objectName: "domainRow"; width: root.width; leftPadding: 16; rightPadding: 16
            title: L10n.text("domain", L10n.revision)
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
