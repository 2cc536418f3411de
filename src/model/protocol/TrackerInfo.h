#pragma once

#include "model/RecordSupport.h"
#include "model/protocol/Metadata.h"

namespace vantorel {

// One connection or request as the core lists it.
struct TrackerInfo final {
    QString id;
    qint64 upload = 0;
    qint64 download = 0;
    DateTime start;
    Metadata metadata;
    QList<QString> chains;
    QString rule;
    QString rulePayload;
    std::optional<qint64> downloadSpeed;
    std::optional<qint64> uploadSpeed;

    friend bool operator==(const TrackerInfo&, const TrackerInfo&) = default;
    QString toString() const;

    Json toJson() const;
    // Required: "id", "start" (ISO-8601), "metadata", "chains", "rule", "rulePayload".
    static TrackerInfo fromJson(const Json& json);
};

inline size_t qHash(const TrackerInfo& r, size_t seed = 0)
{
    return hashRecord(seed, u"TrackerInfo", r.id, r.upload, r.download, r.start, r.metadata, r.chains, r.rule,
        r.rulePayload, r.downloadSpeed, r.uploadSpeed);
}

} // namespace vantorel
