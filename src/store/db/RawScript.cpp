/*
 * Converts a script row to text and to JSON and back, with the update time as a count of
 * milliseconds.
 */
#include "store/db/RawScript.h"

#include "store/db/RowJson.h"

namespace vantorel::db {

QString RawScript::toString() const
{
    return RecordText(u"RawScript").field(u"id", id).field(u"label", label).field(u"lastUpdateTime", lastUpdateTime).finish();
}

Json RawScript::toJson() const
{
    Json json = Json::object();
    json["id"] = vantorel::toJson(id);
    json["label"] = vantorel::toJson(label);
    json["lastUpdateTime"] = rowjson::writeDateTime(lastUpdateTime);
    return json;
}

RawScript RawScript::fromJson(const Json& json)
{
    const JsonFields in(json, "RawScript");
    RawScript row;
    row.id = in.require<qint64>("id");
    row.label = in.require<QString>("label");
    // The time is mandatory here, so it is read with require() and not with
    // rowjson::readDateTime(), which accepts a missing value. Milliseconds are scaled to
    // microseconds: 1500 becomes 1500000.
    row.lastUpdateTime = DateTime::fromMicrosecondsSinceEpoch(in.require<qint64>("lastUpdateTime") * 1000, false);
    return row;
}

} // namespace vantorel::db
