#include "shell/ConnectivityHandler.h"

#include <QPointer>

namespace vantorel {

ConnectivityHandler::ConnectivityHandler(Hooks hooks, QObject* parent)
    : QObject(parent)
    , m_hooks(std::move(hooks))
{
}

void ConnectivityHandler::onConnectivityChanged(const QStringList& kinds)
{
    if (m_hooks.log)
        m_hooks.log(QStringLiteral("connectivityChanged [") + kinds.join(QStringLiteral(", ")) + u']');
    if (!m_hooks.startupDone || !m_hooks.startupDone())
        return;
    refreshLocalIp();
    const bool vpnPresent = kinds.contains(QStringLiteral("vpn"));
    if (vpnPresent == m_lastVpnPresent && m_hooks.triggerIpCheck)
        m_hooks.triggerIpCheck();
    m_lastVpnPresent = vpnPresent;
}

void ConnectivityHandler::refreshLocalIp()
{
    if (m_hooks.setLocalIp)
        m_hooks.setLocalIp(std::nullopt);
    QPointer<ConnectivityHandler> self(this);
    QTimer::singleShot(kLocalIpDelayMs, this, [self] {
        if (self && self->m_hooks.setLocalIp && self->m_hooks.findLocalIp)
            self->m_hooks.setLocalIp(self->m_hooks.findLocalIp());
    });
}

} // namespace vantorel
