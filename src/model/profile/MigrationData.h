#pragma once

#include "model/RecordSupport.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileRuleLink.h"
#include "model/profile/Rule.h"
#include "model/profile/Script.h"

#include <optional>

namespace vantorel {

// Data on its way from a backup or an older data version into the database and settings.
struct MigrationData final {
    // The stored configuration part, as JSON.
    std::optional<OrderedMap<QString, AnyValue>> configMap;
    QList<Rule> rules;
    QList<Script> scripts;
    QList<Profile> profiles;
    QList<ProfileRuleLink> links;

    friend bool operator==(const MigrationData&, const MigrationData&) = default;
    QString toString() const;
};

inline size_t qHash(const MigrationData& r, size_t seed = 0)
{
    return hashRecord(seed, u"MigrationData", r.configMap, r.rules, r.scripts, r.profiles, r.links);
}

} // namespace vantorel
