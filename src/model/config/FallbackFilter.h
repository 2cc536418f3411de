#pragma once

#include "model/RecordSupport.h"

namespace vantorel {

// When the answer of the fallback name servers is used.
struct FallbackFilter final {
    bool geoip = true;
    QString geoipCode = QStringLiteral("CN");
    QList<QString> geosite = { QStringLiteral("gfw") };
    QList<QString> ipcidr = { QStringLiteral("240.0.0.0/4") };
    QList<QString> domain
        = { QStringLiteral("+.google.com"), QStringLiteral("+.facebook.com"), QStringLiteral("+.youtube.com") };

    friend bool operator==(const FallbackFilter&, const FallbackFilter&) = default;
    QString toString() const;

    // "geoip", "geoip-code", "geosite", "ipcidr", "domain".
    Json toJson() const;
    static FallbackFilter fromJson(const Json& json);
};

inline size_t qHash(const FallbackFilter& r, size_t seed = 0)
{
    return hashRecord(seed, u"FallbackFilter", r.geoip, r.geoipCode, r.geosite, r.ipcidr, r.domain);
}

} // namespace vantorel
