/*
 * Renders the setup argument as text under its member names and as JSON under hyphenated keys, so
 * the two spellings differ.
 */
#include "model/protocol/SetupParams.h"

namespace vantorel {

QString SetupParams::toString() const
{
    return RecordText(u"SetupParams").field(u"selectedMap", selectedMap).field(u"testUrl", testUrl).finish();
}

Json SetupParams::toJson() const
{
    Json json = Json::object();
    json["selected-map"] = vantorel::toJson(selectedMap);
    json["test-url"] = vantorel::toJson(testUrl);
    return json;
}

} // namespace vantorel
