#pragma once

#include "model/RecordSupport.h"
#include "model/protocol/Group.h"

namespace vantorel {

// The answer of getProxies.
struct ProxiesData final {
    // Every proxy and every group by name, as the core describes them.
    OrderedMap<QString, AnyValue> proxies;
    // The names in the core's order.
    QList<QString> all;

    friend bool operator==(const ProxiesData&, const ProxiesData&) = default;
    QString toString() const;

    Json toJson() const;
    // Both keys are required.
    static ProxiesData fromJson(const Json& json);

    // The groups among the entries, in the order of all, each with its members
    // read as Proxy values (members the map does not hold are left out).
    // Throws JsonError when a group or member entry cannot be read.
    QList<Group> groups() const;
};

inline size_t qHash(const ProxiesData& r, size_t seed = 0)
{
    return hashRecord(seed, u"ProxiesData", r.proxies, r.all);
}

} // namespace vantorel
