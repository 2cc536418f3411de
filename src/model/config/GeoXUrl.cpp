/*
 * Converts the four geodata addresses to text and to and from JSON. fromJson fills a default
 * GeoXUrl, so an object with some keys keeps the built-in address for the rest.
 */
#include "model/config/GeoXUrl.h"

#include "model/config/GuardedRead.h"

namespace vantorel {

QString GeoXUrl::toString() const
{
    return RecordText(u"GeoXUrl")
        .field(u"mmdb", mmdb)
        .field(u"asn", asn)
        .field(u"geoip", geoip)
        .field(u"geosite", geosite)
        .finish();
}

Json GeoXUrl::toJson() const
{
    Json json = Json::object();
    json["mmdb"] = vantorel::toJson(mmdb);
    json["asn"] = vantorel::toJson(asn);
    json["geoip"] = vantorel::toJson(geoip);
    json["geosite"] = vantorel::toJson(geosite);
    return json;
}

GeoXUrl GeoXUrl::fromJson(const Json& json)
{
    const JsonFields in(json, "GeoXUrl");
    GeoXUrl urls;
    in.read("mmdb", urls.mmdb);
    in.read("asn", urls.asn);
    in.read("geoip", urls.geoip);
    in.read("geosite", urls.geosite);
    return urls;
}

GeoXUrl GeoXUrl::fromJsonOrDefault(const Json* json)
{
    // One unreadable address discards all four: the whole default comes back, not the part read so
    // far.
    return guardedRead<GeoXUrl>(json, "GeoXUrl");
}

} // namespace vantorel
