#pragma once

#include "model/RecordSupport.h"
#include "store/db/TableDef.h"
#include "store/db/Value.h"

#include <optional>

namespace vantorel::db {

// Insert or update record of "profile_rule_mapping"; the table's primary key is
// the text link key, so the SQLite row id is a field of its own.
struct ProfileRuleLinksCompanion final {
    Value<QString> id;
    Value<std::optional<qint64>> profileId;
    Value<qint64> ruleId;
    Value<std::optional<RuleScene>> scene;
    Value<std::optional<QString>> order;
    Value<qint64> rowid;

    friend bool operator==(const ProfileRuleLinksCompanion&, const ProfileRuleLinksCompanion&) = default;
    QString toString() const;
    ColumnValues columns() const;
};

inline size_t qHash(const ProfileRuleLinksCompanion& r, size_t seed = 0)
{
    return hashRecord(seed, u"ProfileRuleLinksCompanion", r.id, r.profileId, r.ruleId, r.scene, r.order, r.rowid);
}

} // namespace vantorel::db
