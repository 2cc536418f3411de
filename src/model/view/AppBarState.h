#pragma once

#include "model/RecordSupport.h"
#include "model/view/AppBarSearchState.h"

#include <optional>

class QObject;

namespace vantorel {

// What the common scaffold's app bar shows.
struct AppBarState final {
    // Builders of extra buttons (view elements compare by identity); empty throughout.
    QList<FunctionValue<QObject*(QObject* parent)>> actions;
    std::optional<AppBarSearchState> searchState;
    // Edit mode; never set.
    std::optional<AnyValue> editState;

    friend bool operator==(const AppBarState&, const AppBarState&) = default;
    QString toString() const;
};

inline size_t qHash(const AppBarState& r, size_t seed = 0)
{
    return hashRecord(seed, u"AppBarState", r.actions, r.searchState, r.editState);
}

} // namespace vantorel
