#pragma once

#include "app/platform/SerialChain.h"
#include "app/platform/StateSource.h"
#include "model/state/ProxyState.h"

#include <QCoroTask>
#include <QObject>

#include <optional>

namespace vantorel {

class DebugLogFile;
class SystemProxyManager;

// Applies every change of the proxy state in order, one update after the other.
// The first value (delivered at once) always applies: before the core runs, that
// clears the system proxy left by an earlier run. Every clear and set of the app
// goes through this one chain, so none of them overtakes another.
class SystemProxyWatcher final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SystemProxyWatcher)
public:
    // Watches nothing yet.
    explicit SystemProxyWatcher(SystemProxyManager& manager, DebugLogFile* log = nullptr, QObject* parent = nullptr);
    SystemProxyWatcher(SystemProxyManager& manager, StateSource<ProxyState> proxyState, DebugLogFile* log = nullptr,
        QObject* parent = nullptr);
    ~SystemProxyWatcher() override;

    // Clears a proxy that an earlier run left set, before anything else can
    // fail; a first watched value that is off then adds no second clear.
    void clearLeftover();
    void watch(StateSource<ProxyState> proxyState);
    // No value is applied any more (the exit, or the state going away).
    void stop();
    // At exit: no value is applied any more; the clear runs once the update in
    // progress has ended. True when every service was cleared.
    QCoro::Task<bool> stopAndClear();
    bool isStopped() const { return m_stopped; }

    const SerialChain& chain() const { return m_chain; }

private:
    void queueSystemProxyUpdate(const ProxyState& state);

    SystemProxyManager& m_manager;
    DebugLogFile* m_log;
    SerialChain m_chain;
    std::optional<ProxyState> m_last;
    bool m_leftoverCleared = false;
    bool m_stopped = false;
    Subscription m_subscription;
};

} // namespace vantorel
