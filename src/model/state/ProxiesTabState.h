#pragma once

#include "model/RecordSupport.h"
#include "model/protocol/Group.h"

#include <optional>

namespace vantorel {

// The proxies page in tab layout.
struct ProxiesTabState final {
    // Shown as tabs.
    QList<Group> groups;
    // Group of the selected tab.
    std::optional<QString> currentGroupName;
    ProxyCardType proxyCardType = ProxyCardType::expand;
    qint64 columns = 0;

    friend bool operator==(const ProxiesTabState&, const ProxiesTabState&) = default;
    QString toString() const;
};

inline size_t qHash(const ProxiesTabState& r, size_t seed = 0)
{
    return hashRecord(seed, u"ProxiesTabState", r.groups, r.currentGroupName, r.proxyCardType, r.columns);
}

} // namespace vantorel
