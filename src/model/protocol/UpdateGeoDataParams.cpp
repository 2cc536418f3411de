/*
 * Renders the geodata update argument as text under its member names and as JSON under hyphenated
 * keys.
 */
#include "model/protocol/UpdateGeoDataParams.h"

namespace vantorel {

QString UpdateGeoDataParams::toString() const
{
    return RecordText(u"UpdateGeoDataParams").field(u"geoType", geoType).field(u"geoName", geoName).finish();
}

Json UpdateGeoDataParams::toJson() const
{
    Json json = Json::object();
    json["geo-type"] = vantorel::toJson(geoType);
    json["geo-name"] = vantorel::toJson(geoName);
    return json;
}

} // namespace vantorel
