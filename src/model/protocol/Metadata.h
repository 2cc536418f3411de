/*
 * Declares the value record for one connection's addressing, with equality, hashing, readable text
 * and both JSON directions.
 */
#pragma once

#include "model/RecordSupport.h"

namespace vantorel {

// The addressing of one connection. Texts default to the empty text, never null.
struct Metadata final {
    qint64 uid = 0;
    QString network;
    QString sourceIP;
    // Ports are text, unlike the numeric uid, so arithmetic on them needs a conversion.
    QString sourcePort;
    QString destinationIP;
    QString destinationPort;
    QString host;
    std::optional<DnsMode> dnsMode;
    QString process;
    QString processPath;
    QString remoteDestination;
    QList<QString> sourceGeoIP;
    QList<QString> destinationGeoIP;
    QString destinationIPASN;
    QString sourceIPASN;
    QString specialRules;
    QString specialProxy;

    friend bool operator==(const Metadata&, const Metadata&) = default;
    QString toString() const;

    Json toJson() const;
    static Metadata fromJson(const Json& json);
};

// Covers the same members as the defaulted equality. Equality takes in a new member by itself, but
// this list must be extended by hand.
inline size_t qHash(const Metadata& r, size_t seed = 0)
{
    return hashRecord(seed, u"Metadata", r.uid, r.network, r.sourceIP, r.sourcePort, r.destinationIP,
        r.destinationPort, r.host, r.dnsMode, r.process, r.processPath, r.remoteDestination, r.sourceGeoIP,
        r.destinationGeoIP, r.destinationIPASN, r.sourceIPASN, r.specialRules, r.specialProxy);
}

} // namespace vantorel
