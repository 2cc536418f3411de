#pragma once

#include "model/RecordSupport.h"

namespace vantorel {

// The argument of setupConfig.
struct SetupParams final {
    // Chosen proxy per group name.
    OrderedMap<QString, QString> selectedMap;
    QString testUrl;

    friend bool operator==(const SetupParams&, const SetupParams&) = default;
    QString toString() const;

    // "selected-map", "test-url".
    Json toJson() const;
};

inline size_t qHash(const SetupParams& r, size_t seed = 0)
{
    return hashRecord(seed, u"SetupParams", r.selectedMap, r.testUrl);
}

} // namespace vantorel
