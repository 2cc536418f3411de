/*
 * Maps the core configuration patch to text and to kebab-case JSON, and back. The reader applies
 * three degrees of strictness: ordinary reads report errors, three nested sections go through a
 * guarded read that can fall back to defaults, and two enum fields accept whatever value is
 * present. Nested sections are written by their own toJson, so their key names are kept in their
 * own classes.
 */
#include "model/config/ClashConfig.h"

#include "model/config/GuardedRead.h"

namespace vantorel {

QString ClashConfig::toString() const
{
    return RecordText(u"ClashConfig")
        .field(u"mixedPort", mixedPort)
        .field(u"socksPort", socksPort)
        .field(u"port", port)
        .field(u"redirPort", redirPort)
        .field(u"tproxyPort", tproxyPort)
        .field(u"mode", mode)
        .field(u"allowLan", allowLan)
        .field(u"logLevel", logLevel)
        .field(u"ipv6", ipv6)
        .field(u"findProcessMode", findProcessMode)
        .field(u"keepAliveInterval", keepAliveInterval)
        .field(u"unifiedDelay", unifiedDelay)
        .field(u"tcpConcurrent", tcpConcurrent)
        .field(u"tun", tun)
        .field(u"dns", dns)
        .field(u"geoXUrl", geoXUrl)
        .field(u"geodataLoader", geodataLoader)
        .field(u"proxyGroups", proxyGroups)
        .field(u"rule", rule)
        .field(u"globalUa", globalUa)
        .field(u"externalController", externalController)
        .field(u"hosts", hosts)
        .finish();
}

Json ClashConfig::toJson() const
{
    Json json = Json::object();
    // Keys follow the core's spelling, not the member names: mixedPort goes under "mixed-port" and
    // geoXUrl under "geox-url". The reader repeats these literals, so change both together.
    json["mixed-port"] = vantorel::toJson(mixedPort);
    json["socks-port"] = vantorel::toJson(socksPort);
    json["port"] = vantorel::toJson(port);
    json["redir-port"] = vantorel::toJson(redirPort);
    json["tproxy-port"] = vantorel::toJson(tproxyPort);
    json["mode"] = vantorel::toJson(mode);
    json["allow-lan"] = vantorel::toJson(allowLan);
    json["log-level"] = vantorel::toJson(logLevel);
    json["ipv6"] = vantorel::toJson(ipv6);
    json["find-process-mode"] = vantorel::toJson(findProcessMode);
    json["keep-alive-interval"] = vantorel::toJson(keepAliveInterval);
    json["unified-delay"] = vantorel::toJson(unifiedDelay);
    json["tcp-concurrent"] = vantorel::toJson(tcpConcurrent);
    // These three sections are records with their own member toJson, called directly; the scalars,
    // lists and optionals around them use the free overloads.
    json["tun"] = tun.toJson();
    json["dns"] = dns.toJson();
    json["geox-url"] = geoXUrl.toJson();
    json["geodata-loader"] = vantorel::toJson(geodataLoader);
    json["proxy-groups"] = vantorel::toJson(proxyGroups);
    json["rule"] = vantorel::toJson(rule);
    json["global-ua"] = vantorel::toJson(globalUa);
    json["external-controller"] = vantorel::toJson(externalController);
    json["hosts"] = vantorel::toJson(hosts);
    return json;
}

ClashConfig ClashConfig::fromJson(const Json& json)
{
    const JsonFields in(json, "ClashConfig");
    // Fields start from their in-class defaults, which also settles the two lenient enums below
    // when find returns null: the process mode stays always and the controller stays close. A
    // present value can differ from that: a number under "external-controller" is not an empty
    // string, so it reads as open.
    ClashConfig c;
    in.read("mixed-port", c.mixedPort);
    in.read("socks-port", c.socksPort);
    in.read("port", c.port);
    in.read("redir-port", c.redirPort);
    in.read("tproxy-port", c.tproxyPort);
    in.read("mode", c.mode);
    in.read("allow-lan", c.allowLan);
    in.read("log-level", c.logLevel);
    in.read("ipv6", c.ipv6);
    // Anything but "off" reads as always.
    if (const Json* mode = in.find("find-process-mode"))
        c.findProcessMode = (mode->is_string() && mode->get_ref<const std::string&>() == "off")
            ? FindProcessMode::off
            : FindProcessMode::always;
    in.read("keep-alive-interval", c.keepAliveInterval);
    in.read("unified-delay", c.unifiedDelay);
    in.read("tcp-concurrent", c.tcpConcurrent);
    // Each section is guarded separately, so unreadable content inside "tun" resets only that
    // section and leaves "dns" and "geox-url" as stored. A plain read here would let one bad
    // nested field fail the whole patch.
    c.tun = guardedField<Tun>(in, "ClashConfig", "tun");
    c.dns = guardedField<Dns>(in, "ClashConfig", "dns");
    c.geoXUrl = guardedField<GeoXUrl>(in, "ClashConfig", "geox-url");
    in.read("geodata-loader", c.geodataLoader);
    in.read("proxy-groups", c.proxyGroups);
    in.read("rule", c.rule);
    in.read("global-ua", c.globalUa);
    // Only the empty text is closed; any other address reads as open.
    if (const Json* controller = in.find("external-controller"))
        c.externalController = (controller->is_string() && controller->get_ref<const std::string&>().empty())
            ? ExternalControllerStatus::close
            : ExternalControllerStatus::open;
    in.read("hosts", c.hosts);
    // The record is handed out only after the last read, so an exception on the way never exposes
    // a partly filled patch.
    return c;
}

} // namespace vantorel
