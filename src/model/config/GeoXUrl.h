#pragma once

#include "model/RecordSupport.h"

namespace vantorel {

namespace geoxdefaults {
// The app's own geodata release folder.
inline const QString kBase = QStringLiteral("https://github.com/vantorel/geodata/releases/download/latest/");
} // namespace geoxdefaults

// Download addresses of the four geodata files.
struct GeoXUrl final {
    QString mmdb = geoxdefaults::kBase + u"geoip.metadb";
    QString asn = geoxdefaults::kBase + u"GeoLite2-ASN.mmdb";
    QString geoip = geoxdefaults::kBase + u"geoip.dat";
    QString geosite = geoxdefaults::kBase + u"geosite.dat";

    friend bool operator==(const GeoXUrl&, const GeoXUrl&) = default;
    QString toString() const;

    // "mmdb", "asn", "geoip", "geosite"; each absent one takes its own default.
    Json toJson() const;
    static GeoXUrl fromJson(const Json& json);
    // Absent, or anything unreadable inside the object, gives the default GeoXUrl.
    // A value that is not an object throws.
    static GeoXUrl fromJsonOrDefault(const Json* json);
};

inline size_t qHash(const GeoXUrl& r, size_t seed = 0)
{
    return hashRecord(seed, u"GeoXUrl", r.mmdb, r.asn, r.geoip, r.geosite);
}

} // namespace vantorel
