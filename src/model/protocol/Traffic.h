#pragma once

#include "model/RecordSupport.h"

namespace vantorel {

// One traffic sample or a running total, in bytes; numbers kept as decoded.
struct Traffic final {
    Number up;
    Number down;

    friend bool operator==(const Traffic&, const Traffic&) = default;
    QString toString() const;

    Json toJson() const;
    static Traffic fromJson(const Json& json);
};

inline size_t qHash(const Traffic& r, size_t seed = 0)
{
    return hashRecord(seed, u"Traffic", r.up, r.down);
}

} // namespace vantorel
