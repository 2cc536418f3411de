/*
 * Defines a plain value for the tracker pages that is compared member by member, hashed and
 * printed.
 */
#pragma once

#include "model/RecordSupport.h"
#include "model/protocol/TrackerInfo.h"

#include <optional>

namespace vantorel {

// What the connections and requests pages show.
struct TrackerInfosState final {
    QList<TrackerInfo> trackerInfos;
    // Filter words.
    QList<QString> keywords;
    QString query;
    bool autoScrollToEnd = false;

    friend bool operator==(const TrackerInfosState&, const TrackerInfosState&) = default;
    QString toString() const;
};

inline size_t qHash(const TrackerInfosState& r, size_t seed = 0)
{
    // Equal states must hash alike, so only members that the equality compares may go in here.
    return hashRecord(seed, u"TrackerInfosState", r.trackerInfos, r.keywords, r.query, r.autoScrollToEnd);
}

} // namespace vantorel
