#pragma once

#include "model/RecordSupport.h"

namespace vantorel {

// The argument of changeProxy: the group and the proxy to select in it.
struct ChangeProxyParams final {
    QString groupName;
    QString proxyName;

    friend bool operator==(const ChangeProxyParams&, const ChangeProxyParams&) = default;
    QString toString() const;

    // "group-name", "proxy-name".
    Json toJson() const;
};

inline size_t qHash(const ChangeProxyParams& r, size_t seed = 0)
{
    return hashRecord(seed, u"ChangeProxyParams", r.groupName, r.proxyName);
}

} // namespace vantorel
