/*
 * Turns a partial link record into debug text or into column values for a write. The text takes
 * all fields under their member names, while the column list uses the database names and leaves
 * out absent fields.
 */
#include "store/db/ProfileRuleLinksCompanion.h"

#include "store/db/ColumnCodec.h"

namespace vantorel::db {

QString ProfileRuleLinksCompanion::toString() const
{
    return RecordText(u"ProfileRuleLinksCompanion")
        .field(u"id", id)
        .field(u"profileId", profileId)
        .field(u"ruleId", ruleId)
        .field(u"scene", scene)
        .field(u"order", order)
        .field(u"rowid", rowid)
        .finish();
}

ColumnValues ProfileRuleLinksCompanion::columns() const
{
    ColumnValues out;
    // Presence alone decides: a present field whose optional is empty still adds its column, which
    // keeps "set to none" apart from "not given".
    if (id.present())
        out.append({QStringLiteral("id"), SqlValue(id.value())});
    if (profileId.present())
        out.append({QStringLiteral("profile_id"), SqlValue(profileId.value())});
    if (ruleId.present())
        out.append({QStringLiteral("rule_id"), SqlValue(ruleId.value())});
    if (scene.present())
        out.append({QStringLiteral("scene"), ColumnCodec::enumeration(scene.value())});
    if (order.present())
        out.append({QStringLiteral("order"), SqlValue(order.value())});
    if (rowid.present())
        out.append({QStringLiteral("rowid"), SqlValue(rowid.value())});
    return out;
}

} // namespace vantorel::db
