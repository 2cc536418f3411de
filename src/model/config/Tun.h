#pragma once

#include "model/RecordSupport.h"

namespace vantorel {

// The TUN section of the core configuration patch.
struct Tun final {
    bool enable = false;
    QString device = QStringLiteral("Vantorel");
    bool autoRoute = false;
    TunStack stack = TunStack::mixed;
    QList<QString> dnsHijack = { QStringLiteral("any:53") };
    QList<QString> routeAddress;

    friend bool operator==(const Tun&, const Tun&) = default;
    QString toString() const;

    // Core keys: "enable", "device", "auto-route", "stack", "dns-hijack", "route-address".
    Json toJson() const;
    static Tun fromJson(const Json& json);
    // Absent, or anything unreadable inside the object, gives the default Tun.
    // A value that is not an object throws (the enclosing record fails).
    static Tun fromJsonOrDefault(const Json* json);
};

inline size_t qHash(const Tun& r, size_t seed = 0)
{
    return hashRecord(seed, u"Tun", r.enable, r.device, r.autoRoute, r.stack, r.dnsHijack, r.routeAddress);
}

// The TUN section handed to the core: routing is always the core's own, whatever
// the route mode (both modes give the same section).
Tun tunForRouteMode(const Tun& tun, RouteMode routeMode);

} // namespace vantorel
