/*
 * Gives the list of navigation entries a type of its own with equality, hash and text.
 */
#pragma once

#include "model/RecordSupport.h"
#include "model/state/NavigationItem.h"

#include <optional>

namespace vantorel {

// The navigation entries as one value.
struct NavigationItemsState final {
    QList<NavigationItem> value;

    friend bool operator==(const NavigationItemsState&, const NavigationItemsState&) = default;
    QString toString() const;
};

// The type name is hashed too, which sets this record apart from a MoreToolsSelectorState with the
// same entries.
inline size_t qHash(const NavigationItemsState& r, size_t seed = 0)
{
    return hashRecord(seed, u"NavigationItemsState", r.value);
}

} // namespace vantorel
