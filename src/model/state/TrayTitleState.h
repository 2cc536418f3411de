#pragma once

#include "model/RecordSupport.h"
#include "model/protocol/Traffic.h"

#include <optional>

namespace vantorel {

// What the tray title is built from.
struct TrayTitleState final {
    // Latest traffic sample.
    Traffic traffic;
    bool showTrayTitle = false;

    friend bool operator==(const TrayTitleState&, const TrayTitleState&) = default;
    QString toString() const;
};

inline size_t qHash(const TrayTitleState& r, size_t seed = 0)
{
    return hashRecord(seed, u"TrayTitleState", r.traffic, r.showTrayTitle);
}

} // namespace vantorel
