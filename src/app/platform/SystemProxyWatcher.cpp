/*
 * Turns changes of the proxy state into set and clear jobs on one serial chain. Values equal to
 * the last are dropped, and the others queue a job in order of arrival. clearLeftover belongs
 * before watch, since it does nothing once a value has arrived. After stop no new value is queued,
 * and stopAndClear then adds a final clear behind the jobs already waiting.
 */
#include "app/platform/SystemProxyWatcher.h"

#include "app/platform/SystemProxyManager.h"
#include "common/DebugLogFile.h"

#include <QCoroSignal>
#include <QPointer>

#include <memory>

namespace vantorel {

namespace {

// The result is shared, so this coroutine can still write it when the caller waiting for it has
// gone.
QCoro::Task<> clearInto(const SystemProxyManager* manager, std::shared_ptr<std::optional<bool>> result)
{
    QCoro::Task<bool> clearing = manager->clearSystemProxy();
    *result = co_await clearing;
}

} // namespace

SystemProxyWatcher::SystemProxyWatcher(SystemProxyManager& manager, DebugLogFile* log, QObject* parent)
    : QObject(parent)
    , m_manager(manager)
    , m_log(log)
    , m_chain([this](const QString& error) {
        (m_log ? *m_log : DebugLogFile::instance())
            .logError(QStringLiteral("[proxy] update system proxy failed"), error);
    })
{
}

SystemProxyWatcher::SystemProxyWatcher(
    SystemProxyManager& manager, StateSource<ProxyState> proxyState, DebugLogFile* log, QObject* parent)
    : SystemProxyWatcher(manager, log, parent)
{
    watch(std::move(proxyState));
}

SystemProxyWatcher::~SystemProxyWatcher() = default;

void SystemProxyWatcher::clearLeftover()
{
    if (m_stopped || m_leftoverCleared || m_last)
        return;
    m_leftoverCleared = true;
    const SystemProxyManager* manager = &m_manager;
    // The state of a core that does not run: a clear, with its warning when it fails.
    m_chain.append([manager]() { return manager->updateSystemProxyFromState(ProxyState{}); });
}

void SystemProxyWatcher::watch(StateSource<ProxyState> proxyState)
{
    if (m_stopped)
        return;
    // The true asks for the current value at once, so the first job does not wait for a change.
    m_subscription
        = proxyState([this](const ProxyState&, const ProxyState& next) { queueSystemProxyUpdate(next); }, true);
}

void SystemProxyWatcher::queueSystemProxyUpdate(const ProxyState& state)
{
    if (m_stopped || (m_last && *m_last == state))
        return;
    const bool first = !m_last;
    // Recorded even when no job follows. After clearLeftover, a first value that is off is only
    // remembered; a later one that is on differs from it and queues a set.
    m_last = state;
    // The clear at start already stands for the first value that is off.
    if (first && m_leftoverCleared && !(state.isStart && state.systemProxy))
        return;
    SystemProxyManager* manager = &m_manager;
    m_chain.append([manager, state]() { return manager->updateSystemProxyFromState(state); });
}

void SystemProxyWatcher::stop()
{
    // Jobs already in the chain still run; the flag only keeps new ones out.
    m_stopped = true;
    m_subscription.reset();
}

QCoro::Task<bool> SystemProxyWatcher::stopAndClear()
{
    stop();
    auto result = std::make_shared<std::optional<bool>>();
    const SystemProxyManager* manager = &m_manager;
    m_chain.append([manager, result]() { return clearInto(manager, result); });
    QPointer<SystemProxyWatcher> self(this);
    // The clear can finish inside append on an idle chain, so the result is tested before waiting
    // for a signal that would already have passed.
    while (self && !result->has_value())
        co_await qCoro(&m_chain, &SerialChain::drained);
    co_return result->value_or(false);
}

} // namespace vantorel
