#pragma once

#include "model/RecordSupport.h"
#include "model/state/FunctionValue.h"

#include <optional>

namespace vantorel {

// The search mode of the scaffold's app bar.
struct AppBarSearchState final {
    // Receives the query text; compares by identity.
    FunctionValue<void(const QString&)> onSearch;
    bool autoAddSearch = true;
    std::optional<QString> query;

    friend bool operator==(const AppBarSearchState&, const AppBarSearchState&) = default;
    QString toString() const;
};

inline size_t qHash(const AppBarSearchState& r, size_t seed = 0)
{
    return hashRecord(seed, u"AppBarSearchState", r.onSearch, r.autoAddSearch, r.query);
}

} // namespace vantorel
