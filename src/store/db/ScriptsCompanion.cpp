/*
 * Turns a partial row of "scripts" into readable text and into the column list a write binds. An
 * absent field is left out of that list, so an update leaves its stored column untouched.
 */
#include "store/db/ScriptsCompanion.h"

#include "store/db/ColumnCodec.h"

namespace vantorel::db {

QString ScriptsCompanion::toString() const
{
    return RecordText(u"ScriptsCompanion")
        .field(u"id", id)
        .field(u"label", label)
        .field(u"lastUpdateTime", lastUpdateTime)
        .finish();
}

ColumnValues ScriptsCompanion::columns() const
{
    ColumnValues out;
    if (id.present())
        out.append({QStringLiteral("id"), SqlValue(id.value())});
    if (label.present())
        out.append({QStringLiteral("label"), SqlValue(label.value())});
    // SqlValue has no date alternative, so the codec converts the time first.
    if (lastUpdateTime.present())
        out.append({QStringLiteral("last_update_time"), ColumnCodec::dateTime(lastUpdateTime.value())});
    return out;
}

} // namespace vantorel::db
