#pragma once

#include "model/RecordSupport.h"
#include "model/protocol/ProxiesData.h"

#include <optional>

namespace vantorel {

// Input of the background computation of the groups to show.
struct ComputeGroupsState final {
    ProxiesData proxiesData;
    ProxiesSortType sortType = ProxiesSortType::none;
    // Delay results by test URL, then by proxy name.
    OrderedMap<QString, OrderedMap<QString, std::optional<qint64>>> delayMap;
    OrderedMap<QString, QString> selectedMap;
    // Test URL where a group has none.
    std::optional<QString> defaultTestUrl;

    friend bool operator==(const ComputeGroupsState&, const ComputeGroupsState&) = default;
    QString toString() const;
};

inline size_t qHash(const ComputeGroupsState& r, size_t seed = 0)
{
    return hashRecord(seed, u"ComputeGroupsState", r.proxiesData, r.sortType, r.delayMap, r.selectedMap, r.defaultTestUrl);
}

} // namespace vantorel
