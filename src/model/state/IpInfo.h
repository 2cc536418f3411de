/*
 * Holds an address and its country code as one value that can be compared, hashed and printed.
 */
#pragma once

#include "model/RecordSupport.h"

#include <optional>

namespace vantorel {

// Result of a public-IP check.
struct IpInfo final {
    QString ip;
    QString countryCode;

    friend bool operator==(const IpInfo&, const IpInfo&) = default;
    QString toString() const;
};

// Covers the same members as operator==, so equal results hash alike.
inline size_t qHash(const IpInfo& r, size_t seed = 0)
{
    return hashRecord(seed, u"IpInfo", r.ip, r.countryCode);
}

} // namespace vantorel
