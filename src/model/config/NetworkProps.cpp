/*
 * Converts the system proxy and DNS settings to text and JSON and back. fromJson fills a default
 * NetworkProps, so a key absent from the stored object leaves the default in place.
 */
#include "model/config/NetworkProps.h"

namespace vantorel {

QString NetworkProps::toString() const
{
    return RecordText(u"NetworkProps")
        .field(u"systemProxy", systemProxy)
        .field(u"bypassDomain", bypassDomain)
        .field(u"routeMode", routeMode)
        .field(u"autoSetSystemDns", autoSetSystemDns)
        .field(u"appendSystemDns", appendSystemDns)
        .finish();
}

Json NetworkProps::toJson() const
{
    Json json = Json::object();
    // fromJson looks up these same spellings; a key renamed on one side only would make the stored
    // value read as absent.
    json["systemProxy"] = vantorel::toJson(systemProxy);
    json["bypassDomain"] = vantorel::toJson(bypassDomain);
    json["routeMode"] = vantorel::toJson(routeMode);
    json["autoSetSystemDns"] = vantorel::toJson(autoSetSystemDns);
    json["appendSystemDns"] = vantorel::toJson(appendSystemDns);
    return json;
}

NetworkProps NetworkProps::fromJson(const Json& json)
{
    const JsonFields in(json, "NetworkProps");
    NetworkProps p;
    in.read("systemProxy", p.systemProxy);
    // The member already holds kBypassDomain here, which stays when the key is absent.
    in.read("bypassDomain", p.bypassDomain);
    in.read("routeMode", p.routeMode);
    in.read("autoSetSystemDns", p.autoSetSystemDns);
    in.read("appendSystemDns", p.appendSystemDns);
    return p;
}

} // namespace vantorel
