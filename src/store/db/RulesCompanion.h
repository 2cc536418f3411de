/*
 * Describes a partial write to a rule row: each field is either present with a value or absent,
 * and columns() passes on just the present ones.
 */
#pragma once

#include "model/RecordSupport.h"
#include "store/db/TableDef.h"
#include "store/db/Value.h"

namespace vantorel::db {

// Insert or update record of "rules".
struct RulesCompanion final {
    Value<qint64> id;
    Value<QString> value;

    friend bool operator==(const RulesCompanion&, const RulesCompanion&) = default;
    QString toString() const;
    ColumnValues columns() const;
};

inline size_t qHash(const RulesCompanion& r, size_t seed = 0)
{
    return hashRecord(seed, u"RulesCompanion", r.id, r.value);
}

} // namespace vantorel::db
