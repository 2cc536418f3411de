#pragma once

#include "model/RecordSupport.h"
#include "model/state/IpInfo.h"

#include <optional>

namespace vantorel {

// The public-IP check of the dashboard.
struct NetworkDetectionState final {
    // A check is running.
    bool isLoading = false;
    // Result of the last check.
    std::optional<IpInfo> ipInfo;

    friend bool operator==(const NetworkDetectionState&, const NetworkDetectionState&) = default;
    QString toString() const;
};

inline size_t qHash(const NetworkDetectionState& r, size_t seed = 0)
{
    return hashRecord(seed, u"NetworkDetectionState", r.isLoading, r.ipInfo);
}

} // namespace vantorel
