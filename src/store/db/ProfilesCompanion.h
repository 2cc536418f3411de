/*
 * Describes a profile row in which each field is separately present or absent, so one type serves
 * both full and partial writes. A new field must also be added by hand to toString(), columns()
 * and qHash(); only the defaulted equality picks it up by itself.
 */
#pragma once

#include "model/RecordSupport.h"
#include "model/profile/SubscriptionInfo.h"
#include "store/db/TableDef.h"
#include "store/db/Value.h"

#include <optional>

namespace vantorel::db {

// Insert or update record of "profiles".
struct ProfilesCompanion final {
    Value<qint64> id;
    Value<QString> label;
    // Two levels of absence: the outer Value says whether the column is written, the inner
    // optional whether it holds anything.
    Value<std::optional<QString>> currentGroupName;
    Value<QString> url;
    Value<std::optional<DateTime>> lastUpdateDate;
    Value<OverwriteType> overwriteType;
    Value<std::optional<qint64>> scriptId;
    Value<qint64> autoUpdateDurationMillis;
    Value<std::optional<SubscriptionInfo>> subscriptionInfo;
    Value<bool> autoUpdate;
    Value<OrderedMap<QString, QString>> selectedMap;
    Value<OrderedSet<QString>> unfoldSet;
    // Ascending sort position; ProfilesDao::readOrdered() lists rows without one last.
    Value<std::optional<qint64>> order;

    friend bool operator==(const ProfilesCompanion&, const ProfilesCompanion&) = default;
    QString toString() const;
    // The present fields as column values, in column order.
    ColumnValues columns() const;
};

inline size_t qHash(const ProfilesCompanion& r, size_t seed = 0)
{
    return hashRecord(seed, u"ProfilesCompanion", r.id, r.label, r.currentGroupName, r.url, r.lastUpdateDate,
                      r.overwriteType, r.scriptId, r.autoUpdateDurationMillis, r.subscriptionInfo, r.autoUpdate,
                      r.selectedMap, r.unfoldSet, r.order);
}

} // namespace vantorel::db
