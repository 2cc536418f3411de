#pragma once

#include "model/RecordSupport.h"

namespace vantorel {

// Usage figures of a subscription, from a provider or from the
// subscription-userinfo header of a download.
struct SubscriptionInfo final {
    qint64 upload = 0;
    qint64 download = 0;
    qint64 total = 0;
    // The expiry time stamp as the source gives it; 0 when none.
    qint64 expire = 0;

    friend bool operator==(const SubscriptionInfo&, const SubscriptionInfo&) = default;
    QString toString() const;

    // The stored form: "upload", "download", "total", "expire"; missing or null reads as 0.
    Json toJson() const;
    static SubscriptionInfo fromJson(const Json& json);
    // The core's form ("Upload", "Download", "Total", "Expire"), read only.
    static SubscriptionInfo fromCoreJson(const Json& json);
};

inline size_t qHash(const SubscriptionInfo& r, size_t seed = 0)
{
    return hashRecord(seed, u"SubscriptionInfo", r.upload, r.download, r.total, r.expire);
}

} // namespace vantorel
