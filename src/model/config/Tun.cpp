/*
 * Converts the TUN section to text and to and from JSON under the core's hyphenated keys, and
 * derives the section that is handed to the core. The stored values and the derived section can
 * differ, since tunForRouteMode replaces some of them.
 */
#include "model/config/Tun.h"

#include "model/config/GuardedRead.h"

namespace vantorel {

QString Tun::toString() const
{
    return RecordText(u"Tun")
        .field(u"enable", enable)
        .field(u"device", device)
        .field(u"autoRoute", autoRoute)
        .field(u"stack", stack)
        .field(u"dnsHijack", dnsHijack)
        .field(u"routeAddress", routeAddress)
        .finish();
}

Json Tun::toJson() const
{
    Json json = Json::object();
    json["enable"] = vantorel::toJson(enable);
    json["device"] = vantorel::toJson(device);
    json["auto-route"] = vantorel::toJson(autoRoute);
    json["stack"] = vantorel::toJson(stack);
    json["dns-hijack"] = vantorel::toJson(dnsHijack);
    json["route-address"] = vantorel::toJson(routeAddress);
    return json;
}

Tun Tun::fromJson(const Json& json)
{
    const JsonFields in(json, "Tun");
    Tun tun;
    in.read("enable", tun.enable);
    in.read("device", tun.device);
    in.read("auto-route", tun.autoRoute);
    in.read("stack", tun.stack);
    in.read("dns-hijack", tun.dnsHijack);
    in.read("route-address", tun.routeAddress);
    return tun;
}

Tun Tun::fromJsonOrDefault(const Json* json)
{
    // One unreadable member gives up the whole section, including "enable", which is then false.
    return guardedRead<Tun>(json, "Tun");
}

Tun tunForRouteMode(const Tun& tun, RouteMode routeMode)
{
    Q_UNUSED(routeMode)
    Tun result;
    result.enable = tun.enable;
    result.device = tun.device;
    result.dnsHijack = tun.dnsHijack;
    result.autoRoute = true;
    result.stack = TunStack::mixed;
    result.routeAddress = {};
    return result;
}

} // namespace vantorel
