/*
 * Converts a pair of traffic numbers to text, to JSON and back under the keys "up" and "down".
 */
#include "model/protocol/Traffic.h"

namespace vantorel {

QString Traffic::toString() const
{
    return RecordText(u"Traffic").field(u"up", up).field(u"down", down).finish();
}

Json Traffic::toJson() const
{
    Json json = Json::object();
    json["up"] = vantorel::toJson(up);
    json["down"] = vantorel::toJson(down);
    return json;
}

Traffic Traffic::fromJson(const Json& json)
{
    const JsonFields in(json, "Traffic");
    Traffic traffic;
    // Neither key goes through require, so both members start out default-constructed.
    in.read("up", traffic.up);
    in.read("down", traffic.down);
    return traffic;
}

} // namespace vantorel
