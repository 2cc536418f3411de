#pragma once

#include "model/RecordSupport.h"

#include <optional>

namespace vantorel {

// The dashboard's layout.
struct DashboardState final {
    // Cards in order.
    QList<DashboardWidget> dashboardWidgets;
    // Width available to the cards.
    Real contentWidth;

    friend bool operator==(const DashboardState&, const DashboardState&) = default;
    QString toString() const;
};

inline size_t qHash(const DashboardState& r, size_t seed = 0)
{
    return hashRecord(seed, u"DashboardState", r.dashboardWidgets, r.contentWidth);
}

} // namespace vantorel
