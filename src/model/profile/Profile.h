#pragma once

#include "model/RecordSupport.h"
#include "model/profile/SubscriptionInfo.h"

#include <optional>

namespace vantorel {

// One subscription profile. Its configuration text lives in an encrypted file
// named after its id.
struct Profile final {
    qint64 id = 0;
    QString label;
    // The group last shown on the proxies page.
    std::optional<QString> currentGroupName;
    // Empty for a profile made from a file.
    QString url;
    std::optional<DateTime> lastUpdateDate;
    // A new profile updates once a day.
    Duration autoUpdateDuration = Duration::fromHours(24);
    std::optional<SubscriptionInfo> subscriptionInfo;
    bool autoUpdate = true;
    // Chosen proxy per group name.
    OrderedMap<QString, QString> selectedMap;
    // Names of the groups shown unfolded.
    OrderedSet<QString> unfoldSet;
    OverwriteType overwriteType = OverwriteType::standard;
    // The override script used when overwriteType is script.
    std::optional<qint64> scriptId;
    // Position in the profile list.
    std::optional<qint64> order;

    friend bool operator==(const Profile&, const Profile&) = default;
    QString toString() const;

    // Every key, always, null for an absent field. Reading fails (JsonError naming
    // the profile) on a missing id or autoUpdateDuration, a value of the wrong
    // kind, an unparsable date or an unknown overwrite type; it never yields a
    // partly read profile.
    Json toJson() const;
    static Profile fromJson(const Json& json);
};

inline size_t qHash(const Profile& r, size_t seed = 0)
{
    return hashRecord(seed, u"Profile", r.id, r.label, r.currentGroupName, r.url, r.lastUpdateDate,
                      r.autoUpdateDuration, r.subscriptionInfo, r.autoUpdate, r.selectedMap, r.unfoldSet,
                      r.overwriteType, r.scriptId, r.order);
}

} // namespace vantorel
