#pragma once

#include "model/RecordSupport.h"
#include "model/config/FallbackFilter.h"

namespace vantorel {

namespace dnsdefaults {
inline const QString kDohPrimary = QStringLiteral("https://doh.pub/dns-query");
inline const QString kDohSecondary = QStringLiteral("https://dns.alidns.com/dns-query");
// Loopback only: the core's DNS server must not answer the local network while
// allow-LAN is off (a stored address is kept as stored).
inline const QString kListen = QStringLiteral("127.0.0.1:26053");
} // namespace dnsdefaults

// The DNS section of the core configuration patch.
struct Dns final {
    bool enable = true;
    QString listen = dnsdefaults::kListen;
    bool preferH3 = false;
    bool useHosts = true;
    bool useSystemHosts = true;
    bool respectRules = false;
    bool ipv6 = false;
    QList<QString> defaultNameserver = { QStringLiteral("223.5.5.5") };
    DnsMode enhancedMode = DnsMode::fakeIp;
    QString fakeIpRange = QStringLiteral("198.18.0.1/16");
    QList<QString> fakeIpFilter = { QStringLiteral("*.lan"), QStringLiteral("localhost.ptlogin2.qq.com") };
    OrderedMap<QString, QString> nameserverPolicy = {
        { QStringLiteral("www.baidu.com"), QStringLiteral("114.114.114.114") },
        { QStringLiteral("+.internal.example.com"), QStringLiteral("10.0.0.1") },
        { QStringLiteral("geosite:cn"), dnsdefaults::kDohPrimary },
    };
    QList<QString> nameserver = { dnsdefaults::kDohPrimary, dnsdefaults::kDohSecondary };
    QList<QString> fallback = { QStringLiteral("tls://8.8.4.4"), QStringLiteral("tls://1.1.1.1") };
    QList<QString> proxyServerNameserver = { dnsdefaults::kDohPrimary };
    FallbackFilter fallbackFilter;

    friend bool operator==(const Dns&, const Dns&) = default;
    QString toString() const;

    Dns withFallbackFilter(FallbackFilter filter) const
    {
        Dns copy = *this;
        copy.fallbackFilter = std::move(filter);
        return copy;
    }

    // Core keys, "enable" to "fallback-filter".
    Json toJson() const;
    // An error in "fallback-filter" fails the whole Dns.
    static Dns fromJson(const Json& json);
    // Absent, or anything unreadable inside the object, gives the default Dns.
    // A value that is not an object throws.
    static Dns fromJsonOrDefault(const Json* json);
};

inline size_t qHash(const Dns& r, size_t seed = 0)
{
    return hashRecord(seed, u"Dns", r.enable, r.listen, r.preferH3, r.useHosts, r.useSystemHosts, r.respectRules,
        r.ipv6, r.defaultNameserver, r.enhancedMode, r.fakeIpRange, r.fakeIpFilter, r.nameserverPolicy, r.nameserver,
        r.fallback, r.proxyServerNameserver, r.fallbackFilter);
}

} // namespace vantorel
