/*
 * Holds a script row with its update time already decoded; the time is not optional, unlike the
 * one of a profile row.
 */
#pragma once

#include "model/RecordSupport.h"

namespace vantorel::db {

// One row of "scripts".
struct RawScript final {
    qint64 id = 0;
    QString label;
    DateTime lastUpdateTime;

    friend bool operator==(const RawScript&, const RawScript&) = default;
    QString toString() const;
    Json toJson() const;
    static RawScript fromJson(const Json& json);
};

inline size_t qHash(const RawScript& r, size_t seed = 0)
{
    return hashRecord(seed, u"RawScript", r.id, r.label, r.lastUpdateTime);
}

} // namespace vantorel::db
