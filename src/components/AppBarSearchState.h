#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace vantorel {

// The search mode of the app bar: off while query is none, on otherwise (the
// scaffold only stores none or the empty text; what the user types lives in
// the field).
struct AppBarSearchState {
    std::function<void(const QString&)> onSearch;
    bool autoAddSearch = true;
    std::optional<QString> query;

    bool isActive() const { return query.has_value(); }
    QString toString() const;
};

} // namespace vantorel
