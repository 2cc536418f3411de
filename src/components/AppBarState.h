#pragma once

#include "components/AppBarSearchState.h"

#include <QString>

#include <optional>

namespace vantorel {

// The built-in app bar's state. Its actions are always empty here (the page's
// actions come from the scaffold) and it has no edit state.
struct AppBarState {
    std::optional<AppBarSearchState> searchState;

    QString toString() const;
};

} // namespace vantorel
