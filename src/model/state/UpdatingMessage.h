#pragma once

#include "model/RecordSupport.h"

#include <optional>

namespace vantorel {

// Progress or failure of one profile update.
struct UpdatingMessage final {
    // The profile's display name.
    QString label;
    // Status or error text.
    QString message;

    friend bool operator==(const UpdatingMessage&, const UpdatingMessage&) = default;
    QString toString() const;
};

inline size_t qHash(const UpdatingMessage& r, size_t seed = 0)
{
    return hashRecord(seed, u"UpdatingMessage", r.label, r.message);
}

} // namespace vantorel
