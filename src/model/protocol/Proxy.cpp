/*
 * Turns a proxy record into text and JSON and builds one back; toJson and fromJson share three
 * keys, so a key renamed in one must change in the other.
 */
#include "model/protocol/Proxy.h"

namespace vantorel {

QString Proxy::toString() const
{
    return RecordText(u"Proxy").field(u"name", name).field(u"type", type).field(u"now", now).finish();
}

Json Proxy::toJson() const
{
    Json json = Json::object();
    json["name"] = vantorel::toJson(name);
    json["type"] = vantorel::toJson(type);
    json["now"] = vantorel::toJson(now);
    return json;
}

Proxy Proxy::fromJson(const Json& json)
{
    const JsonFields in(json, "Proxy");
    Proxy proxy;
    proxy.name = in.require<QString>("name");
    proxy.type = in.require<QString>("type");
    // Not required, since only a group has a current selection.
    in.read("now", proxy.now);
    return proxy;
}

} // namespace vantorel
