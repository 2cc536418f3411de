#pragma once

#include "model/RecordSupport.h"
#include "model/protocol/Group.h"

#include <optional>

namespace vantorel {

// The proxies page in list layout.
struct ProxiesListState final {
    QList<Group> groups;
    // Names of the unfolded groups.
    OrderedSet<QString> currentUnfoldSet;
    ProxyCardType proxyCardType = ProxyCardType::expand;
    qint64 columns = 0;

    friend bool operator==(const ProxiesListState&, const ProxiesListState&) = default;
    QString toString() const;
};

inline size_t qHash(const ProxiesListState& r, size_t seed = 0)
{
    return hashRecord(seed, u"ProxiesListState", r.groups, r.currentUnfoldSet, r.proxyCardType, r.columns);
}

} // namespace vantorel
