/*
 * Reads the core's answer about proxies and derives the group list from it. The map holds raw
 * descriptions and all gives the order; groups joins the two.
 */
#include "model/protocol/ProxiesData.h"

namespace vantorel {

QString ProxiesData::toString() const
{
    return RecordText(u"ProxiesData").field(u"proxies", proxies).field(u"all", all).finish();
}

Json ProxiesData::toJson() const
{
    Json json = Json::object();
    json["proxies"] = vantorel::toJson(proxies);
    json["all"] = vantorel::toJson(all);
    return json;
}

ProxiesData ProxiesData::fromJson(const Json& json)
{
    const JsonFields in(json, "ProxiesData");
    ProxiesData data;
    data.proxies = in.require<OrderedMap<QString, AnyValue>>("proxies");
    data.all = in.require<QList<QString>>("all");
    return data;
}

namespace {
// Only the type tells a group from a plain proxy: it must be text naming a known GroupType.
bool isGroupEntry(const Json& entry)
{
    if (!entry.is_object())
        return false;
    const auto type = entry.find("type");
    return type != entry.end() && type->is_string()
        && enumFromWireName<GroupType>(json::toQString(type->get_ref<const std::string&>())).has_value();
}
} // namespace

QList<Group> ProxiesData::groups() const
{
    QList<Group> result;
    if (proxies.isEmpty())
        return result;
    // With all as A, B, where A is a group of B and X, B is a plain proxy and X is not in the map,
    // the result is A with the one member B.
    for (const QString& name : all) {
        const AnyValue* entry = proxies.find(name);
        if (!entry || !isGroupEntry(entry->json()))
            continue;
        // Works on a copy so that the stored entry keeps its member names.
        Json group = entry->json();
        Json members = Json::array();
        const auto memberNames = group.find("all");
        if (memberNames != group.end() && memberNames->is_array()) {
            for (const Json& memberName : *memberNames) {
                if (!memberName.is_string())
                    continue;
                if (const AnyValue* member = proxies.find(json::toQString(memberName.get_ref<const std::string&>())))
                    members.push_back(member->json());
            }
        }
        // Set even when the entry had no list, so Group::fromJson gets an array of descriptions in
        // every case.
        group["all"] = std::move(members);
        result.append(Group::fromJson(group));
    }
    return result;
}

} // namespace vantorel
