/*
 * Serialises a request to the core as one compact JSON object.
 */
#include "model/protocol/Action.h"

namespace vantorel {

QString Action::toString() const
{
    return RecordText(u"Action").field(u"method", method).field(u"data", data).field(u"id", id).finish();
}

Json Action::toJson() const
{
    Json json = Json::object();
    json["method"] = vantorel::toJson(method);
    // Written as held: after withParams this is a JSON string with the record's text inside, not
    // an object.
    json["data"] = data.json();
    json["id"] = vantorel::toJson(id);
    return json;
}

QByteArray Action::toJsonText() const
{
    return json::dumpUtf8(toJson());
}

} // namespace vantorel
