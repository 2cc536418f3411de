/*
 * Converts a rule row to text and to JSON and back; both fields are required when reading, as
 * neither member is optional.
 */
#include "store/db/RawRule.h"

namespace vantorel::db {

QString RawRule::toString() const
{
    return RecordText(u"RawRule").field(u"id", id).field(u"value", value).finish();
}

Json RawRule::toJson() const
{
    Json json = Json::object();
    json["id"] = vantorel::toJson(id);
    json["value"] = vantorel::toJson(value);
    return json;
}

RawRule RawRule::fromJson(const Json& json)
{
    const JsonFields in(json, "RawRule");
    RawRule row;
    row.id = in.require<qint64>("id");
    row.value = in.require<QString>("value");
    return row;
}

} // namespace vantorel::db
