/*
 * Converts a link row to text and to JSON and back, with the same five keys in both directions.
 */
#include "store/db/RawProfileRuleLink.h"

namespace vantorel::db {

QString RawProfileRuleLink::toString() const
{
    return RecordText(u"RawProfileRuleLink")
        .field(u"id", id)
        .field(u"profileId", profileId)
        .field(u"ruleId", ruleId)
        .field(u"scene", scene)
        .field(u"order", order)
        .finish();
}

Json RawProfileRuleLink::toJson() const
{
    Json json = Json::object();
    json["id"] = vantorel::toJson(id);
    json["profileId"] = vantorel::toJson(profileId);
    // Qualified because the member toJson() hides the free functions of that name here.
    json["ruleId"] = vantorel::toJson(ruleId);
    json["scene"] = vantorel::toJson(scene);
    json["order"] = vantorel::toJson(order);
    return json;
}

RawProfileRuleLink RawProfileRuleLink::fromJson(const Json& json)
{
    const JsonFields in(json, "RawProfileRuleLink");
    RawProfileRuleLink row;
    // The key is taken as stored and not rebuilt from the profile, rule and scene that follow, so
    // a mismatch between them would pass through unchanged.
    row.id = in.require<QString>("id");
    row.profileId = in.get<qint64>("profileId");
    row.ruleId = in.require<qint64>("ruleId");
    row.scene = in.get<RuleScene>("scene");
    row.order = in.get<QString>("order");
    return row;
}

} // namespace vantorel::db
