#pragma once

#include "model/RecordSupport.h"
#include "model/config/AccessControlProps.h"

namespace vantorel {

// Settings of the VPN mode.
struct VpnProps final {
    bool enable = true;
    // Attach the HTTP proxy to the VPN service.
    bool systemProxy = true;
    bool ipv6 = false;
    bool allowBypass = true;
    bool dnsHijacking = false;
    AccessControlProps accessControlProps;

    friend bool operator==(const VpnProps&, const VpnProps&) = default;
    QString toString() const;

    Json toJson() const;
    static VpnProps fromJson(const Json& json);
};

inline size_t qHash(const VpnProps& r, size_t seed = 0)
{
    return hashRecord(
        seed, u"VpnProps", r.enable, r.systemProxy, r.ipv6, r.allowBypass, r.dnsHijacking, r.accessControlProps);
}

} // namespace vantorel
