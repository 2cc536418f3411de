#include "app/platform/SystemProxyWatcher.h"

#include "app/platform/SystemProxyManager.h"
#include "common/DebugLogFile.h"

namespace vantorel {

SystemProxyWatcher::SystemProxyWatcher(
    SystemProxyManager& manager, StateSource<ProxyState> proxyState, DebugLogFile* log, QObject* parent)
    : QObject(parent)
    , m_manager(manager)
    , m_log(log)
    , m_chain([this](const QString& error) {
        (m_log ? *m_log : DebugLogFile::instance())
            .logError(QStringLiteral("[proxy] update system proxy failed"), error);
    })
{
    m_subscription
        = proxyState([this](const ProxyState&, const ProxyState& next) { queueSystemProxyUpdate(next); }, true);
}

SystemProxyWatcher::~SystemProxyWatcher() = default;

void SystemProxyWatcher::queueSystemProxyUpdate(const ProxyState& state)
{
    if (m_last && *m_last == state)
        return;
    m_last = state;
    SystemProxyManager* manager = &m_manager;
    m_chain.append([manager, state]() { return manager->updateSystemProxyFromState(state); });
}

} // namespace vantorel
