#pragma once

#include "model/RecordSupport.h"

#include <optional>

namespace vantorel {

// An installed application, as the access-control list offers it.
struct AppPackage final {
    // Identifier of the application.
    QString packageName;
    QString label;
    // Part of the operating system.
    bool system = false;
    // Uses the network.
    bool internet = false;
    // Milliseconds since 1970-01-01 UTC.
    qint64 lastUpdateTime = 0;

    friend bool operator==(const AppPackage&, const AppPackage&) = default;
    QString toString() const;
};

inline size_t qHash(const AppPackage& r, size_t seed = 0)
{
    return hashRecord(seed, u"AppPackage", r.packageName, r.label, r.system, r.internet, r.lastUpdateTime);
}

} // namespace vantorel
