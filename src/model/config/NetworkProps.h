#pragma once

#include "model/RecordSupport.h"

namespace vantorel {

namespace networkdefaults {
// Apple's own services first, then local and private ranges. "172.2*" stands as
// users' stored settings have it, although it also matches public 172.2x ranges.
inline const QList<QString> kBypassDomain = { QStringLiteral("*icloud.com"), QStringLiteral("*apple.com"),
    QStringLiteral("*mzstatic.com"), QStringLiteral("captive.apple.com"), QStringLiteral("*cdn-apple.com"),
    QStringLiteral("localhost"), QStringLiteral("*.local"), QStringLiteral("127.*"), QStringLiteral("10.*"),
    QStringLiteral("172.16.*"), QStringLiteral("172.17.*"), QStringLiteral("172.18.*"), QStringLiteral("172.19.*"),
    QStringLiteral("172.2*"), QStringLiteral("172.30.*"), QStringLiteral("172.31.*"), QStringLiteral("192.168.*") };
} // namespace networkdefaults

// System proxy and DNS settings of the machine.
struct NetworkProps final {
    bool systemProxy = true;
    QList<QString> bypassDomain = networkdefaults::kBypassDomain;
    RouteMode routeMode = RouteMode::config;
    bool autoSetSystemDns = true;
    bool appendSystemDns = false;

    friend bool operator==(const NetworkProps&, const NetworkProps&) = default;
    QString toString() const;

    Json toJson() const;
    static NetworkProps fromJson(const Json& json);
};

inline size_t qHash(const NetworkProps& r, size_t seed = 0)
{
    return hashRecord(
        seed, u"NetworkProps", r.systemProxy, r.bypassDomain, r.routeMode, r.autoSetSystemDns, r.appendSystemDns);
}

} // namespace vantorel
