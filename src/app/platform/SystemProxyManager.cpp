/*
 * Forwards set and clear requests to the proxy object and derives one of the two from a
 * ProxyState. The direct calls return success to the caller, while the state-driven one logs a
 * warning instead.
 */
#include "app/platform/SystemProxyManager.h"

#include "common/DebugLogFile.h"

#include <QStringBuilder>

namespace vantorel {

SystemProxyManager::SystemProxyManager(ToolPaths tools, ToolRunner runner, DebugLogFile* log)
    : m_proxy(runner, tools.networksetup)
    , m_log(log)
{
}

DebugLogFile& SystemProxyManager::log() const
{
    return m_log ? *m_log : DebugLogFile::instance();
}

QCoro::Task<bool> SystemProxyManager::setSystemProxy(qint64 port, QStringList bypass) const
{
    co_return co_await m_proxy.setSystemProxy(port, std::move(bypass));
}

QCoro::Task<bool> SystemProxyManager::clearSystemProxy() const
{
    co_return co_await m_proxy.clearSystemProxy();
}

// The state is taken by value because its port is read again for the warning, after the wait.
QCoro::Task<> SystemProxyManager::updateSystemProxyFromState(ProxyState state) const
{
    // Both flags are needed: a running core with the switch off still leads to a clear.
    const bool enable = state.isStart && state.systemProxy;
    bool ok = false;
    if (enable)
        ok = co_await m_proxy.setSystemProxy(state.port, state.bassDomain);
    else
        ok = co_await m_proxy.clearSystemProxy();
    if (!ok) {
        log().logWarning(u"[proxy] update system proxy failed enable=" % QString::fromLatin1(enable ? "true" : "false")
            % u" port=" % QString::number(state.port));
    }
}

} // namespace vantorel
