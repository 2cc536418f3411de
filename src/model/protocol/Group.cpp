/*
 * Converts a proxy group to text and JSON and back, its members being full Proxy records and not
 * names.
 */
#include "model/protocol/Group.h"

namespace vantorel {

QString Group::toString() const
{
    return RecordText(u"Group")
        .field(u"type", type)
        .field(u"all", all)
        .field(u"now", now)
        .field(u"hidden", hidden)
        .field(u"testUrl", testUrl)
        .field(u"icon", icon)
        .field(u"name", name)
        .finish();
}

Json Group::toJson() const
{
    Json json = Json::object();
    json["type"] = vantorel::toJson(type);
    json["all"] = vantorel::toJson(all);
    json["now"] = vantorel::toJson(now);
    json["hidden"] = vantorel::toJson(hidden);
    json["testUrl"] = vantorel::toJson(testUrl);
    json["icon"] = vantorel::toJson(icon);
    json["name"] = vantorel::toJson(name);
    return json;
}

Group Group::fromJson(const Json& json)
{
    const JsonFields in(json, "Group");
    Group group;
    group.type = in.require<GroupType>("type");
    // Each entry must already be a proxy description. The core lists members by name, so
    // ProxiesData::groups swaps the names for descriptions before it calls fromJson.
    in.read("all", group.all);
    // The optional fields may be missing and then stay empty, so an unreported hidden differs from
    // false.
    in.read("now", group.now);
    in.read("hidden", group.hidden);
    in.read("testUrl", group.testUrl);
    in.read("icon", group.icon);
    group.name = in.require<QString>("name");
    return group;
}

} // namespace vantorel
