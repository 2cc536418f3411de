#pragma once

#include "model/RecordSupport.h"

#include <optional>

namespace vantorel {

// The sort key of one group member when members are sorted by delay.
struct DelayState final {
    // Milliseconds with the meanings of Delay; 0 when no result is known.
    qint64 delay = 0;
    // The group flag of the member's SelectedProxyState; no part of the ordering.
    bool group = false;

    friend bool operator==(const DelayState&, const DelayState&) = default;
    QString toString() const;
};

inline size_t qHash(const DelayState& r, size_t seed = 0)
{
    return hashRecord(seed, u"DelayState", r.delay, r.group);
}

} // namespace vantorel
