#pragma once

#include "model/RecordSupport.h"

namespace vantorel {

// The argument of updateGeoData: which geodata file and its file name.
struct UpdateGeoDataParams final {
    QString geoType;
    QString geoName;

    friend bool operator==(const UpdateGeoDataParams&, const UpdateGeoDataParams&) = default;
    QString toString() const;

    // "geo-type", "geo-name".
    Json toJson() const;
};

inline size_t qHash(const UpdateGeoDataParams& r, size_t seed = 0)
{
    return hashRecord(seed, u"UpdateGeoDataParams", r.geoType, r.geoName);
}

} // namespace vantorel
