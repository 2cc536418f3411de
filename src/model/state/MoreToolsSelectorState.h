/*
 * Gives the list of tools page entries a type that can be compared, hashed and printed.
 */
#pragma once

#include "model/RecordSupport.h"
#include "model/state/NavigationItem.h"

#include <optional>

namespace vantorel {

// The entries listed on the tools page.
struct MoreToolsSelectorState final {
    QList<NavigationItem> navigationItems;

    // Entries compare in order and their builders by identity, so a list rebuilt with new builders
    // is unequal.
    friend bool operator==(const MoreToolsSelectorState&, const MoreToolsSelectorState&) = default;
    QString toString() const;
};

inline size_t qHash(const MoreToolsSelectorState& r, size_t seed = 0)
{
    return hashRecord(seed, u"MoreToolsSelectorState", r.navigationItems);
}

} // namespace vantorel
