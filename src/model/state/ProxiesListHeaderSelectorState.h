#pragma once

#include "model/RecordSupport.h"

#include <optional>

namespace vantorel {

// The header of the proxies list.
struct ProxiesListHeaderSelectorState final {
    // Scroll offset of the list.
    Real offset;
    // Index of the group whose header is at the top.
    qint64 currentIndex = 0;

    friend bool operator==(const ProxiesListHeaderSelectorState&, const ProxiesListHeaderSelectorState&) = default;
    QString toString() const;
};

inline size_t qHash(const ProxiesListHeaderSelectorState& r, size_t seed = 0)
{
    return hashRecord(seed, u"ProxiesListHeaderSelectorState", r.offset, r.currentIndex);
}

} // namespace vantorel
