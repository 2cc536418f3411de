/*
 * Writes the argument of initClash as text and as JSON.
 */
#include "model/protocol/InitParams.h"

namespace vantorel {

QString InitParams::toString() const
{
    return RecordText(u"InitParams").field(u"homeDir", homeDir).field(u"version", version).secret(u"key").finish();
}

Json InitParams::toJson() const
{
    Json json = Json::object();
    json["home-dir"] = vantorel::toJson(homeDir);
    json["version"] = vantorel::toJson(version);
    // Unlike the text form, this carries the key itself.
    json["key"] = vantorel::toJson(key);
    return json;
}

} // namespace vantorel
