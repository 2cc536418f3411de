#pragma once

#include "model/RecordSupport.h"
#include "model/profile/Profile.h"

#include <optional>

namespace vantorel {

// What the profiles page shows.
struct ProfilesState final {
    // In list order.
    QList<Profile> profiles;
    std::optional<qint64> currentProfileId;
    // Number of grid columns.
    qint64 columns = 0;

    friend bool operator==(const ProfilesState&, const ProfilesState&) = default;
    QString toString() const;
};

inline size_t qHash(const ProfilesState& r, size_t seed = 0)
{
    return hashRecord(seed, u"ProfilesState", r.profiles, r.currentProfileId, r.columns);
}

} // namespace vantorel
