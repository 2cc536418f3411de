/*
 * Converts one delay-test result to text and JSON and back.
 */
#include "model/protocol/Delay.h"

namespace vantorel {

QString Delay::toString() const
{
    return RecordText(u"Delay").field(u"name", name).field(u"url", url).field(u"value", value).finish();
}

Json Delay::toJson() const
{
    Json json = Json::object();
    json["name"] = vantorel::toJson(name);
    json["url"] = vantorel::toJson(url);
    json["value"] = vantorel::toJson(value);
    return json;
}

Delay Delay::fromJson(const Json& json)
{
    const JsonFields in(json, "Delay");
    Delay delay;
    delay.name = in.require<QString>("name");
    delay.url = in.require<QString>("url");
    // May be missing: the value then stays empty, which is distinct from 0 for a running test and
    // -1 for a failed one.
    in.read("value", delay.value);
    return delay;
}

} // namespace vantorel
