#pragma once

#include "model/RecordSupport.h"
#include "model/protocol/Group.h"

#include <optional>

namespace vantorel {

// The current proxy groups as one value.
struct GroupsState final {
    // In display order.
    QList<Group> value;

    friend bool operator==(const GroupsState&, const GroupsState&) = default;
    QString toString() const;
};

inline size_t qHash(const GroupsState& r, size_t seed = 0)
{
    return hashRecord(seed, u"GroupsState", r.value);
}

} // namespace vantorel
