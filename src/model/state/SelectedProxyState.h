#pragma once

#include "model/RecordSupport.h"

#include <optional>

namespace vantorel {

// The proxy selected in a group, followed through nested groups.
struct SelectedProxyState final {
    // The proxy reached, or the last name that cannot be followed further.
    QString proxyName;
    // The starting name was a non-empty name and was looked up.
    bool group = false;
    // Test URL of the last group whose choice was followed.
    std::optional<QString> testUrl;

    friend bool operator==(const SelectedProxyState&, const SelectedProxyState&) = default;
    QString toString() const;
};

inline size_t qHash(const SelectedProxyState& r, size_t seed = 0)
{
    return hashRecord(seed, u"SelectedProxyState", r.proxyName, r.group, r.testUrl);
}

} // namespace vantorel
