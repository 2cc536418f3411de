/*
 * Turns a rule record into readable text and JSON and back; a failed read throws instead of
 * returning a half-filled rule.
 */
#include "model/profile/Rule.h"

#include "model/profile/RecordJson.h"

namespace vantorel {

QString Rule::toString() const
{
    return RecordText(u"Rule").field(u"id", id).field(u"value", value).field(u"order", order).finish();
}

Json Rule::toJson() const
{
    Json json = Json::object();
    json["id"] = vantorel::toJson(id);
    json["value"] = vantorel::toJson(value);
    json["order"] = vantorel::toJson(order);
    return json;
}

Rule Rule::fromJson(const Json& json)
{
    const JsonFields in(json, "Rule");
    Rule rule;
    // The id comes first so that a failure below can name the record, as in Rule 7.
    rule.id = in.require<qint64>("id");
    return recordjson::namedById(u"Rule", rule.id, [&] {
        rule.value = in.require<QString>("value");
        rule.order = in.get<QString>("order");
        return rule;
    });
}

} // namespace vantorel
