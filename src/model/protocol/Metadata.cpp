/*
 * Converts a connection's addressing to readable text and JSON and back. The three methods list
 * the same seventeen fields, so a new one has to be added to each of them, and to the hash in the
 * header. If it is missed in fromJson, the member just keeps its default.
 */
#include "model/protocol/Metadata.h"

namespace vantorel {

QString Metadata::toString() const
{
    return RecordText(u"Metadata")
        .field(u"uid", uid)
        .field(u"network", network)
        .field(u"sourceIP", sourceIP)
        .field(u"sourcePort", sourcePort)
        .field(u"destinationIP", destinationIP)
        .field(u"destinationPort", destinationPort)
        .field(u"host", host)
        .field(u"dnsMode", dnsMode)
        .field(u"process", process)
        .field(u"processPath", processPath)
        .field(u"remoteDestination", remoteDestination)
        .field(u"sourceGeoIP", sourceGeoIP)
        .field(u"destinationGeoIP", destinationGeoIP)
        .field(u"destinationIPASN", destinationIPASN)
        .field(u"sourceIPASN", sourceIPASN)
        .field(u"specialRules", specialRules)
        .field(u"specialProxy", specialProxy)
        .finish();
}

// Keys match the member names exactly, and each is written even when its member is empty, so the
// object has the same shape for every connection.
Json Metadata::toJson() const
{
    Json json = Json::object();
    json["uid"] = vantorel::toJson(uid);
    json["network"] = vantorel::toJson(network);
    json["sourceIP"] = vantorel::toJson(sourceIP);
    json["sourcePort"] = vantorel::toJson(sourcePort);
    json["destinationIP"] = vantorel::toJson(destinationIP);
    json["destinationPort"] = vantorel::toJson(destinationPort);
    json["host"] = vantorel::toJson(host);
    json["dnsMode"] = vantorel::toJson(dnsMode);
    json["process"] = vantorel::toJson(process);
    json["processPath"] = vantorel::toJson(processPath);
    json["remoteDestination"] = vantorel::toJson(remoteDestination);
    json["sourceGeoIP"] = vantorel::toJson(sourceGeoIP);
    json["destinationGeoIP"] = vantorel::toJson(destinationGeoIP);
    json["destinationIPASN"] = vantorel::toJson(destinationIPASN);
    json["sourceIPASN"] = vantorel::toJson(sourceIPASN);
    json["specialRules"] = vantorel::toJson(specialRules);
    json["specialProxy"] = vantorel::toJson(specialProxy);
    return json;
}

// No key is required here: an object holding only destinationPort "443" gives that port, uid 0,
// empty texts and lists, and no dnsMode.
Metadata Metadata::fromJson(const Json& json)
{
    const JsonFields in(json, "Metadata");
    Metadata m;
    in.read("uid", m.uid);
    in.read("network", m.network);
    in.read("sourceIP", m.sourceIP);
    in.read("sourcePort", m.sourcePort);
    in.read("destinationIP", m.destinationIP);
    in.read("destinationPort", m.destinationPort);
    in.read("host", m.host);
    // Stays empty when missing, so an unreported mode is not taken for a real one.
    in.read("dnsMode", m.dnsMode);
    in.read("process", m.process);
    in.read("processPath", m.processPath);
    in.read("remoteDestination", m.remoteDestination);
    // The two GeoIP fields are lists of texts, while the ASN fields below are single texts.
    in.read("sourceGeoIP", m.sourceGeoIP);
    in.read("destinationGeoIP", m.destinationGeoIP);
    in.read("destinationIPASN", m.destinationIPASN);
    in.read("sourceIPASN", m.sourceIPASN);
    in.read("specialRules", m.specialRules);
    in.read("specialProxy", m.specialProxy);
    return m;
}

} // namespace vantorel
