/*
 * Converts the VPN settings to text and JSON and back, with the access control settings nested as
 * an object of their own. fromJson fills a default VpnProps, so absent keys keep the values set in
 * the struct.
 */
#include "model/config/VpnProps.h"

namespace vantorel {

QString VpnProps::toString() const
{
    return RecordText(u"VpnProps")
        .field(u"enable", enable)
        .field(u"systemProxy", systemProxy)
        .field(u"ipv6", ipv6)
        .field(u"allowBypass", allowBypass)
        .field(u"dnsHijacking", dnsHijacking)
        .field(u"accessControlProps", accessControlProps)
        .finish();
}

Json VpnProps::toJson() const
{
    Json json = Json::object();
    json["enable"] = vantorel::toJson(enable);
    json["systemProxy"] = vantorel::toJson(systemProxy);
    json["ipv6"] = vantorel::toJson(ipv6);
    json["allowBypass"] = vantorel::toJson(allowBypass);
    json["dnsHijacking"] = vantorel::toJson(dnsHijacking);
    json["accessControlProps"] = accessControlProps.toJson();
    return json;
}

VpnProps VpnProps::fromJson(const Json& json)
{
    const JsonFields in(json, "VpnProps");
    VpnProps p;
    in.read("enable", p.enable);
    in.read("systemProxy", p.systemProxy);
    in.read("ipv6", p.ipv6);
    in.read("allowBypass", p.allowBypass);
    in.read("dnsHijacking", p.dnsHijacking);
    // Read without guardedRead, so nothing here replaces an unreadable nested object with its
    // default, as is done for Tun and ThemeProps.
    in.read("accessControlProps", p.accessControlProps);
    return p;
}

} // namespace vantorel
