/*
 * Turns a partial profile record into debug text or into a column list for a write. columns()
 * sends each field through add(), which skips absent ones and encodes the others with the function
 * given for that column. Simple values are wrapped directly, while dates, enumerations and
 * collections go through ColumnCodec.
 */
#include "store/db/ProfilesCompanion.h"

#include "store/db/ColumnCodec.h"

namespace vantorel::db {

namespace {

// The encoder runs only for a present field, so value() is never read from an absent one. An empty
// optional inside a present field still reaches the encoder and adds its column.
template <class T, class Encode>
void add(ColumnValues& out, const char* column, const Value<T>& field, Encode encode)
{
    if (field.present())
        out.append({QString::fromLatin1(column), encode(field.value())});
}

SqlValue plain(const auto& value)
{
    return SqlValue(value);
}

} // namespace

QString ProfilesCompanion::toString() const
{
    return RecordText(u"ProfilesCompanion")
        .field(u"id", id)
        .field(u"label", label)
        .field(u"currentGroupName", currentGroupName)
        .field(u"url", url)
        .field(u"lastUpdateDate", lastUpdateDate)
        .field(u"overwriteType", overwriteType)
        .field(u"scriptId", scriptId)
        .field(u"autoUpdateDurationMillis", autoUpdateDurationMillis)
        .field(u"subscriptionInfo", subscriptionInfo)
        .field(u"autoUpdate", autoUpdate)
        .field(u"selectedMap", selectedMap)
        .field(u"unfoldSet", unfoldSet)
        .field(u"order", order)
        .finish();
}

ColumnValues ProfilesCompanion::columns() const
{
    using namespace ColumnCodec;
    ColumnValues out;
    add(out, "id", id, [](auto v) { return plain(v); });
    add(out, "label", label, [](const auto& v) { return plain(v); });
    add(out, "current_group_name", currentGroupName, [](const auto& v) { return plain(v); });
    add(out, "url", url, [](const auto& v) { return plain(v); });
    add(out, "last_update_date", lastUpdateDate, [](const auto& v) { return ColumnCodec::dateTime(v); });
    add(out, "overwrite_type", overwriteType, [](auto v) { return enumeration(v); });
    add(out, "script_id", scriptId, [](const auto& v) { return plain(v); });
    add(out, "auto_update_duration_millis", autoUpdateDurationMillis, [](auto v) { return plain(v); });
    // The qualification is needed here, as for the map and set below: inside this method the plain
    // name finds the member of the same name, which hides the codec function.
    add(out, "subscription_info", subscriptionInfo, [](const auto& v) { return ColumnCodec::subscriptionInfo(v); });
    add(out, "auto_update", autoUpdate, [](auto v) { return plain(v); });
    add(out, "selected_map", selectedMap, [](const auto& v) { return ColumnCodec::selectedMap(v); });
    add(out, "unfold_set", unfoldSet, [](const auto& v) { return ColumnCodec::unfoldSet(v); });
    add(out, "order", order, [](const auto& v) { return plain(v); });
    return out;
}

} // namespace vantorel::db
