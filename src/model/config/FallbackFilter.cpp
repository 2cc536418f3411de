/*
 * Converts the fallback filter to text and to JSON with the core's key spelling, such as
 * "geoip-code" for geoipCode, and reads it back over a record of defaults.
 */
#include "model/config/FallbackFilter.h"

namespace vantorel {

QString FallbackFilter::toString() const
{
    return RecordText(u"FallbackFilter")
        .field(u"geoip", geoip)
        .field(u"geoipCode", geoipCode)
        .field(u"geosite", geosite)
        .field(u"ipcidr", ipcidr)
        .field(u"domain", domain)
        .finish();
}

Json FallbackFilter::toJson() const
{
    Json json = Json::object();
    json["geoip"] = vantorel::toJson(geoip);
    json["geoip-code"] = vantorel::toJson(geoipCode);
    json["geosite"] = vantorel::toJson(geosite);
    json["ipcidr"] = vantorel::toJson(ipcidr);
    json["domain"] = vantorel::toJson(domain);
    return json;
}

FallbackFilter FallbackFilter::fromJson(const Json& json)
{
    const JsonFields in(json, "FallbackFilter");
    // Reads fill a local copy, so an exception from one of them leaves the caller without a
    // half-read filter.
    FallbackFilter filter;
    in.read("geoip", filter.geoip);
    in.read("geoip-code", filter.geoipCode);
    in.read("geosite", filter.geosite);
    in.read("ipcidr", filter.ipcidr);
    in.read("domain", filter.domain);
    return filter;
}

} // namespace vantorel
