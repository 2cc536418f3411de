/*
 * Turns connectivity reports into hook calls: a log line, then a delayed local address lookup and
 * possibly a public IP check. Reports before start-up is done are only logged and leave the
 * remembered VPN presence untouched.
 */
#include "shell/ConnectivityHandler.h"

namespace vantorel {

ConnectivityHandler::ConnectivityHandler(Hooks hooks, Clock& clock, QObject* parent)
    : QObject(parent)
    , m_hooks(std::move(hooks))
    , m_clock(clock)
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
    // Compared before the new presence is stored: going from wifi to wifi plus vpn skips the
    // check, and the next report that still has vpn runs it.
    if (vpnPresent == m_lastVpnPresent && m_hooks.triggerIpCheck)
        m_hooks.triggerIpCheck();
    m_lastVpnPresent = vpnPresent;
}

void ConnectivityHandler::refreshLocalIp()
{
    if (m_hooks.setLocalIp)
        m_hooks.setLocalIp(std::nullopt);
    // The list slot exists before the alarm so the callback can capture it; list iterators stay
    // valid while other lookups come and go.
    const auto lookup = m_lookups.emplace(m_lookups.end());
    *lookup = m_clock.after(std::chrono::milliseconds(kLocalIpDelayMs), [this, lookup] {
        // The alarm is destroyed last: nothing of it is used after the erase.
        std::unique_ptr<Clock::Alarm> done = std::move(*lookup);
        m_lookups.erase(lookup);
        if (m_hooks.setLocalIp && m_hooks.findLocalIp)
            m_hooks.setLocalIp(m_hooks.findLocalIp());
    });
}

} // namespace vantorel
