#pragma once

#include "model/RecordSupport.h"

#include <optional>

namespace vantorel {

// Width and height of the window content, the toolkit size of the app state.
struct ViewSize final {
    Real width;
    Real height;

    friend bool operator==(const ViewSize&, const ViewSize&) = default;
    QString toString() const;
};

inline size_t qHash(const ViewSize& r, size_t seed = 0)
{
    return hashRecord(seed, u"ViewSize", r.width, r.height);
}

} // namespace vantorel
