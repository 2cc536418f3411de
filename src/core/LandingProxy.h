#pragma once

#include "model/RecordSupport.h"

#include "model/Enums.h"

#include <QString>

namespace vantorel {

// A user's own HTTP or SOCKS5 proxy that traffic leaves through after the
// profile's proxies.
struct LandingProxy final {
    QString id;
    QString name;
    LandingProxyType type = LandingProxyType::http;
    QString server;
    int port = 0;
    QString username;
    QString password;

    friend bool operator==(const LandingProxy&, const LandingProxy&) = default;
    // The password prints as the mask.
    QString toString() const;

    // All seven keys, in field order.
    Json toJson() const;
    // Lenient, as stored entries may come from older versions: texts from any
    // value's text form, a type other than "http" is socks5, a port that does
    // not read as an integer is 0. Throws JsonError unless an object.
    static LandingProxy fromJson(const Json& json);
};

inline size_t qHash(const LandingProxy& r, size_t seed = 0)
{
    return hashRecord(seed, u"LandingProxy", r.id, r.name, r.type, r.server, r.port, r.username, r.password);
}

// A server to dial and a port the core accepts.
bool isLandingProxyUsable(const LandingProxy& proxy);

} // namespace vantorel
