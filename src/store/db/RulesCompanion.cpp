/*
 * Lists the columns a rule write should touch, and gives the record as text.
 */
#include "store/db/RulesCompanion.h"

namespace vantorel::db {

QString RulesCompanion::toString() const
{
    return RecordText(u"RulesCompanion").field(u"id", id).field(u"value", value).finish();
}

ColumnValues RulesCompanion::columns() const
{
    // An absent field adds no entry, so with just value present the list holds one column; with
    // both absent it is empty.
    ColumnValues out;
    if (id.present())
        out.append({QStringLiteral("id"), SqlValue(id.value())});
    if (value.present())
        out.append({QStringLiteral("value"), SqlValue(value.value())});
    return out;
}

} // namespace vantorel::db
