#pragma once

#include "model/RecordSupport.h"
#include "model/config/ClashConfig.h"
#include "model/profile/Rule.h"

#include <optional>

namespace vantorel {

// Input of the background build of the configuration handed to the core.
struct MakeRealProfileState final {
    // Folder of the profile files.
    QString profilesPath;
    qint64 profileId = 0;
    // The profile's configuration as read by the core.
    OrderedMap<QString, AnyValue> rawConfig;
    // The patch in effect.
    ClashConfig realPatchConfig;
    // Lay the patch's DNS section over the profile's.
    bool overrideDns = false;
    // Add the system's DNS servers.
    bool appendSystemDns = false;
    QList<Rule> addedRules;
    // Default User-Agent.
    std::optional<QString> defaultUA;

    friend bool operator==(const MakeRealProfileState&, const MakeRealProfileState&) = default;
    QString toString() const;
};

inline size_t qHash(const MakeRealProfileState& r, size_t seed = 0)
{
    return hashRecord(seed, u"MakeRealProfileState", r.profilesPath, r.profileId, r.rawConfig, r.realPatchConfig, r.overrideDns, r.appendSystemDns, r.addedRules, r.defaultUA);
}

} // namespace vantorel
