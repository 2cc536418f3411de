#pragma once

#include "model/RecordSupport.h"
#include "model/config/Dns.h"
#include "model/profile/Rule.h"
#include "model/profile/Script.h"

#include <optional>

namespace vantorel {

// The inputs whose change calls for a new setup of the core.
struct SetupState final {
    // Profile in use.
    std::optional<qint64> profileId;
    // Its last update, milliseconds since 1970-01-01 UTC.
    std::optional<qint64> profileLastUpdateDate;
    // Standard when there is no profile.
    OverwriteType overwriteType = OverwriteType::standard;
    // Empty when there is no profile.
    QList<Rule> addedRules;
    // The override script of the profile.
    std::optional<Script> script;
    // The settings' DNS section overrides the profile's.
    bool overrideDns = false;
    // The settings' DNS section.
    Dns dns;

    friend bool operator==(const SetupState&, const SetupState&) = default;
    QString toString() const;
};

inline size_t qHash(const SetupState& r, size_t seed = 0)
{
    return hashRecord(seed, u"SetupState", r.profileId, r.profileLastUpdateDate, r.overwriteType, r.addedRules, r.script, r.overrideDns, r.dns);
}

} // namespace vantorel
