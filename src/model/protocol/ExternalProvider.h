#pragma once

#include "model/RecordSupport.h"
#include "model/profile/SubscriptionInfo.h"

namespace vantorel {

// A proxy or rule provider of the loaded configuration.
struct ExternalProvider final {
    QString name;
    // Proxy or Rule, as the core names the kind.
    QString type;
    std::optional<QString> path;
    qint64 count = 0;
    std::optional<SubscriptionInfo> subscriptionInfo;
    QString vehicleType;
    DateTime updateAt;

    friend bool operator==(const ExternalProvider&, const ExternalProvider&) = default;
    QString toString() const;

    // "subscription-info" in the stored form (lower-case keys).
    Json toJson() const;
    // "subscription-info" in the core's form; required: "name", "type", "count",
    // "vehicle-type", "update-at" (ISO-8601).
    static ExternalProvider fromJson(const Json& json);
};

inline size_t qHash(const ExternalProvider& r, size_t seed = 0)
{
    return hashRecord(seed, u"ExternalProvider", r.name, r.type, r.path, r.count, r.subscriptionInfo, r.vehicleType,
        r.updateAt);
}

} // namespace vantorel
