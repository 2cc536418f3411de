#pragma once

#include "model/RecordSupport.h"

namespace vantorel {

// One override script. Its text lives in a file named after its id.
struct Script final {
    qint64 id = 0;
    QString label;
    // Last change of the script.
    DateTime lastUpdateTime;

    friend bool operator==(const Script&, const Script&) = default;
    QString toString() const;
};

inline size_t qHash(const Script& r, size_t seed = 0)
{
    return hashRecord(seed, u"Script", r.id, r.label, r.lastUpdateTime);
}

} // namespace vantorel
