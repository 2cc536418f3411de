/*
 * Renders the settings for a running core as text and as JSON. Both list the same ten members in
 * the same order, so a new setting has to be added to each by hand, and to qHash in the header.
 */
#include "model/protocol/UpdateParams.h"

namespace vantorel {

QString UpdateParams::toString() const
{
    return RecordText(u"UpdateParams")
        .field(u"tun", tun)
        .field(u"mixedPort", mixedPort)
        .field(u"allowLan", allowLan)
        .field(u"findProcessMode", findProcessMode)
        .field(u"mode", mode)
        .field(u"logLevel", logLevel)
        .field(u"ipv6", ipv6)
        .field(u"tcpConcurrent", tcpConcurrent)
        .field(u"externalController", externalController)
        .field(u"unifiedDelay", unifiedDelay)
        .finish();
}

Json UpdateParams::toJson() const
{
    // Each member is written on every call, so a setting left untouched goes out with its default,
    // for example "mixed-port" as 26800.
    Json json = Json::object();
    json["tun"] = tun.toJson();
    json["mixed-port"] = vantorel::toJson(mixedPort);
    json["allow-lan"] = vantorel::toJson(allowLan);
    json["find-process-mode"] = vantorel::toJson(findProcessMode);
    json["mode"] = vantorel::toJson(mode);
    json["log-level"] = vantorel::toJson(logLevel);
    json["ipv6"] = vantorel::toJson(ipv6);
    json["tcp-concurrent"] = vantorel::toJson(tcpConcurrent);
    json["external-controller"] = vantorel::toJson(externalController);
    json["unified-delay"] = vantorel::toJson(unifiedDelay);
    return json;
}

} // namespace vantorel
