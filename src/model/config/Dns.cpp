/*
 * Maps the DNS section to text and to the core's kebab-case JSON, and offers two ways back. The
 * strict reader fills a default record field by field and lets errors out. The lenient one wraps
 * it in a guarded read for callers that prefer default settings to a failure. The nested fallback
 * filter is converted by its own class.
 */
#include "model/config/Dns.h"

#include "model/config/GuardedRead.h"

namespace vantorel {

QString Dns::toString() const
{
    return RecordText(u"Dns")
        .field(u"enable", enable)
        .field(u"listen", listen)
        .field(u"preferH3", preferH3)
        .field(u"useHosts", useHosts)
        .field(u"useSystemHosts", useSystemHosts)
        .field(u"respectRules", respectRules)
        .field(u"ipv6", ipv6)
        .field(u"defaultNameserver", defaultNameserver)
        .field(u"enhancedMode", enhancedMode)
        .field(u"fakeIpRange", fakeIpRange)
        .field(u"fakeIpFilter", fakeIpFilter)
        .field(u"nameserverPolicy", nameserverPolicy)
        .field(u"nameserver", nameserver)
        .field(u"fallback", fallback)
        .field(u"proxyServerNameserver", proxyServerNameserver)
        .field(u"fallbackFilter", fallbackFilter)
        .finish();
}

Json Dns::toJson() const
{
    Json json = Json::object();
    json["enable"] = vantorel::toJson(enable);
    json["listen"] = vantorel::toJson(listen);
    json["prefer-h3"] = vantorel::toJson(preferH3);
    json["use-hosts"] = vantorel::toJson(useHosts);
    json["use-system-hosts"] = vantorel::toJson(useSystemHosts);
    json["respect-rules"] = vantorel::toJson(respectRules);
    json["ipv6"] = vantorel::toJson(ipv6);
    json["default-nameserver"] = vantorel::toJson(defaultNameserver);
    json["enhanced-mode"] = vantorel::toJson(enhancedMode);
    json["fake-ip-range"] = vantorel::toJson(fakeIpRange);
    json["fake-ip-filter"] = vantorel::toJson(fakeIpFilter);
    json["nameserver-policy"] = vantorel::toJson(nameserverPolicy);
    json["nameserver"] = vantorel::toJson(nameserver);
    json["fallback"] = vantorel::toJson(fallback);
    json["proxy-server-nameserver"] = vantorel::toJson(proxyServerNameserver);
    // The filter becomes a nested object under one key, and its own keys do not mix with those of
    // this section.
    json["fallback-filter"] = fallbackFilter.toJson();
    return json;
}

Dns Dns::fromJson(const Json& json)
{
    const JsonFields in(json, "Dns");
    // A default record here is not an empty one: it carries servers, filters and policies, so a
    // list that no read assigns still holds, for example, the two default nameservers.
    Dns dns;
    in.read("enable", dns.enable);
    in.read("listen", dns.listen);
    in.read("prefer-h3", dns.preferH3);
    in.read("use-hosts", dns.useHosts);
    in.read("use-system-hosts", dns.useSystemHosts);
    in.read("respect-rules", dns.respectRules);
    in.read("ipv6", dns.ipv6);
    in.read("default-nameserver", dns.defaultNameserver);
    in.read("enhanced-mode", dns.enhancedMode);
    in.read("fake-ip-range", dns.fakeIpRange);
    in.read("fake-ip-filter", dns.fakeIpFilter);
    in.read("nameserver-policy", dns.nameserverPolicy);
    in.read("nameserver", dns.nameserver);
    in.read("fallback", dns.fallback);
    in.read("proxy-server-nameserver", dns.proxyServerNameserver);
    // This is a plain read, not a guarded one, so a bad filter is not replaced alone. Through
    // fromJsonOrDefault it costs the whole section: a readable custom "listen" is dropped as well.
    in.read("fallback-filter", dns.fallbackFilter);
    return dns;
}

// Takes a pointer so that an absent section can be passed as null.
Dns Dns::fromJsonOrDefault(const Json* json)
{
    return guardedRead<Dns>(json, "Dns");
}

} // namespace vantorel
