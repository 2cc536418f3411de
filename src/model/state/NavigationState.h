#pragma once

#include "model/RecordSupport.h"
#include "model/state/NavigationItem.h"
#include "model/view/ViewEnums.h"

#include <optional>

namespace vantorel {

// The home shell's navigation.
struct NavigationState final {
    PageLabel pageLabel = PageLabel::dashboard;
    QList<NavigationItem> navigationItems;
    // Layout class of the window.
    ViewMode viewMode = ViewMode::mobile;
    std::optional<QString> locale;
    // Index of the shown page among the entries.
    qint64 currentIndex = 0;

    friend bool operator==(const NavigationState&, const NavigationState&) = default;
    QString toString() const;
};

inline size_t qHash(const NavigationState& r, size_t seed = 0)
{
    return hashRecord(seed, u"NavigationState", r.pageLabel, r.navigationItems, r.viewMode, r.locale, r.currentIndex);
}

} // namespace vantorel
