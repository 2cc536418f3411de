/*
 * Carries the fields of one "scripts" row to a write, each of which may be absent, and lets such
 * records be compared, hashed and printed.
 */
#pragma once

#include "model/RecordSupport.h"
#include "store/db/TableDef.h"
#include "store/db/Value.h"

namespace vantorel::db {

// Insert or update record of "scripts".
struct ScriptsCompanion final {
    Value<qint64> id;
    Value<QString> label;
    Value<DateTime> lastUpdateTime;

    friend bool operator==(const ScriptsCompanion&, const ScriptsCompanion&) = default;
    QString toString() const;
    ColumnValues columns() const;
};

inline size_t qHash(const ScriptsCompanion& r, size_t seed = 0)
{
    // Covers the same three fields as the defaulted equality, so equal records hash alike.
    return hashRecord(seed, u"ScriptsCompanion", r.id, r.label, r.lastUpdateTime);
}

} // namespace vantorel::db
