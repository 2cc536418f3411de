#pragma once

// The two selector families that the panel home and the node list watch: the
// proxy a group effectively uses, and the last delay of what a proxy name
// finally stands for. One member per argument, each recomputed from the
// proxy state and announcing only a changed value.

#include "store/state/Family.h"
#include "store/state/Selector.h"

#include <QString>

#include <optional>

namespace vantorel {

class ProviderContainer;

struct DelayKey {
    QString proxyName;
    std::optional<QString> testUrl;
    friend bool operator==(const DelayKey&, const DelayKey&) = default;
    // "DelayKey(proxyName: …, testUrl: …)".
    QString toString() const;
};
size_t qHash(const DelayKey& key, size_t seed = 0);

class ProxyFamilies final {
public:
    explicit ProxyFamilies(ProviderContainer& container);
    ProxyFamilies(const ProxyFamilies&) = delete;
    ProxyFamilies& operator=(const ProxyFamilies&) = delete;

    // None without the group; the empty text when it has no pick and no current proxy.
    Family<QString, Selector<std::optional<QString>>> getSelectedProxyNameProvider;
    // None when never tested with the URL that applies; 0 while testing; negative after a failure.
    Family<DelayKey, Selector<std::optional<qint64>>> getDelayProvider;
};

} // namespace vantorel
