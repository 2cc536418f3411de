/*
 * Holds a profile row in the types the columns decode to, before it is turned into a model record.
 * Nullable columns are optionals, so NULL stays distinct from zero or an empty string. Equality
 * compares every member, and qHash() takes the same members, which keeps the record usable as a
 * hash key.
 */
#pragma once

#include "model/RecordSupport.h"
#include "model/profile/SubscriptionInfo.h"

#include <optional>

namespace vantorel::db {

// One row of "profiles", fields in column order.
struct RawProfile final {
    qint64 id = 0;
    QString label;
    std::optional<QString> currentGroupName;
    QString url;
    std::optional<DateTime> lastUpdateDate;
    OverwriteType overwriteType = OverwriteType::standard;
    std::optional<qint64> scriptId;
    // A plain count of milliseconds; profileFromRow() turns it into a Duration.
    qint64 autoUpdateDurationMillis = 0;
    std::optional<SubscriptionInfo> subscriptionInfo;
    bool autoUpdate = false;
    OrderedMap<QString, QString> selectedMap;
    OrderedSet<QString> unfoldSet;
    std::optional<qint64> order;

    friend bool operator==(const RawProfile&, const RawProfile&) = default;
    QString toString() const;
    // Field names as keys, enumerations by name, date-times in milliseconds.
    Json toJson() const;
    static RawProfile fromJson(const Json& json);
};

// Equal rows must hash equally, so this list may hold only members that operator== compares. It
// sits in the record's namespace, where QHash and QSet find it by argument-dependent lookup.
inline size_t qHash(const RawProfile& r, size_t seed = 0)
{
    return hashRecord(seed, u"RawProfile", r.id, r.label, r.currentGroupName, r.url, r.lastUpdateDate,
                      r.overwriteType, r.scriptId, r.autoUpdateDurationMillis, r.subscriptionInfo, r.autoUpdate,
                      r.selectedMap, r.unfoldSet, r.order);
}

} // namespace vantorel::db
