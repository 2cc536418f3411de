/*
 * Reads and writes the events pushed by the core, leaving data untyped for the receiver to
 * interpret by type.
 */
#include "model/protocol/CoreEvent.h"

namespace vantorel {

QString CoreEvent::toString() const
{
    return RecordText(u"CoreEvent").field(u"type", type).field(u"data", data).finish();
}

Json CoreEvent::toJson() const
{
    Json json = Json::object();
    json["type"] = vantorel::toJson(type);
    json["data"] = data.json();
    return json;
}

CoreEvent CoreEvent::fromJson(const Json& json)
{
    const JsonFields in(json, "CoreEvent");
    CoreEvent event;
    event.type = in.require<CoreEventType>("type");
    // An event without data is accepted and keeps the default value.
    if (const Json* data = in.find("data"))
        event.data = AnyValue(*data);
    return event;
}

} // namespace vantorel
