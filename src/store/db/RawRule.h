/*
 * Holds a rule as stored, without an order: that belongs to the link, so one rule can rank
 * differently in each list it appears in.
 */
#pragma once

#include "model/RecordSupport.h"

namespace vantorel::db {

// One row of "rules".
struct RawRule final {
    qint64 id = 0;
    QString value;

    friend bool operator==(const RawRule&, const RawRule&) = default;
    QString toString() const;
    Json toJson() const;
    static RawRule fromJson(const Json& json);
};

inline size_t qHash(const RawRule& r, size_t seed = 0)
{
    return hashRecord(seed, u"RawRule", r.id, r.value);
}

} // namespace vantorel::db
