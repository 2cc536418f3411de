#pragma once

// The two selector families that the panel home and the node list watch: the
// proxy a group effectively uses, and the last delay of what a proxy name
// finally stands for. One member per argument, each announcing only a
// changed value.

#include "store/state/Family.h"
#include "store/state/Selector.h"
#include "store/state/StateProvider.h"

#include <QString>

#include <optional>

namespace vantorel {

class DelayDataSource;
class ProviderContainer;

struct DelayKey {
    QString proxyName;
    std::optional<QString> testUrl;
    friend bool operator==(const DelayKey&, const DelayKey&) = default;
    // "DelayKey(proxyName: …, testUrl: …)".
    QString toString() const;
};
size_t qHash(const DelayKey& key, size_t seed = 0);

// Where a delay is read: the test URL that applies and the proxy the name finally stands for.
struct DelayRoute {
    QString url;
    QString proxyName;
    friend bool operator==(const DelayRoute&, const DelayRoute&) = default;
};

// The last delay of what a proxy name finally stands for. It follows the
// groups, picks and settings to one entry of the delay store and wakes for
// that entry only, so a delay result costs the rows of its own node.
class DelayWatch final {
public:
    using OnChange = std::function<void(const std::optional<qint64>& previous, const std::optional<qint64>& next)>;

    DelayWatch(ProviderContainer& container, const DelayKey& key);
    DelayWatch(const DelayWatch&) = delete;
    DelayWatch& operator=(const DelayWatch&) = delete;

    const std::optional<qint64>& value() const { return m_value.value(); }
    Subscription listen(OnChange onChange, bool fireImmediately = false)
    {
        return m_value.listen(std::move(onChange), fireImmediately);
    }

private:
    void follow(const DelayRoute& route);

    DelayDataSource& m_delays;
    StateProvider<std::optional<qint64>> m_value;
    Selector<DelayRoute> m_route;
    Subscription m_routeWatch;
    Subscription m_entryWatch;
};

class ProxyFamilies final {
public:
    explicit ProxyFamilies(ProviderContainer& container);
    ProxyFamilies(const ProxyFamilies&) = delete;
    ProxyFamilies& operator=(const ProxyFamilies&) = delete;

    // None without the group; the empty text when it has no pick and no current proxy.
    Family<QString, Selector<std::optional<QString>>> getSelectedProxyNameProvider;
    // None when never tested with the URL that applies; 0 while testing; negative after a failure.
    Family<DelayKey, DelayWatch> getDelayProvider;
};

} // namespace vantorel
