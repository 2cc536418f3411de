#pragma once

#include "app/platform/SerialChain.h"
#include "app/platform/StateSource.h"
#include "model/state/ProxyState.h"

#include <QObject>

#include <optional>

namespace vantorel {

class DebugLogFile;
class SystemProxyManager;

// Applies every change of the proxy state in order, one update after the other.
// The first value (delivered at once) always applies: before the core runs, that
// clears the system proxy left by an earlier run.
class SystemProxyWatcher final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SystemProxyWatcher)
public:
    SystemProxyWatcher(SystemProxyManager& manager, StateSource<ProxyState> proxyState, DebugLogFile* log = nullptr,
        QObject* parent = nullptr);
    ~SystemProxyWatcher() override;

    const SerialChain& chain() const { return m_chain; }

private:
    void queueSystemProxyUpdate(const ProxyState& state);

    SystemProxyManager& m_manager;
    DebugLogFile* m_log;
    SerialChain m_chain;
    std::optional<ProxyState> m_last;
    Subscription m_subscription;
};

} // namespace vantorel
