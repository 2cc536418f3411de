#pragma once

#include "app/platform/MacSystemProxy.h"
#include "app/platform/ToolPaths.h"
#include "model/state/ProxyState.h"

#include <QCoroTask>

namespace vantorel {

class DebugLogFile;

// What the rest of the app calls to set or clear the system proxy.
class SystemProxyManager final {
public:
    // log: nullptr for the app's debug-log file.
    explicit SystemProxyManager(
        ToolPaths tools = ToolPaths::platformDefault(), ToolRunner runner = ToolRunner(), DebugLogFile* log = nullptr);

    QCoro::Task<bool> setSystemProxy(qint64 port, QStringList bypass) const;
    QCoro::Task<bool> clearSystemProxy() const;
    // Set while the core runs and the switch is on, cleared otherwise.
    QCoro::Task<> updateSystemProxyFromState(ProxyState state) const;

    const MacSystemProxy& proxy() const { return m_proxy; }

private:
    DebugLogFile& log() const;

    MacSystemProxy m_proxy;
    DebugLogFile* m_log;
};

} // namespace vantorel
