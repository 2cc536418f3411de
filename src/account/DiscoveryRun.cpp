/*
 * Lets several callers await one result: complete() stores the first one and signals it, and
 * wait() returns it.
 */
#include "account/DiscoveryRun.h"

#include <QCoroSignal>
#include <QPointer>

namespace vantorel {

void DiscoveryRun::complete(const std::optional<QString>& result)
{
    if (m_done)
        return;
    m_result = result;
    // Set before the signal, because resumed waiters test it.
    m_done = true;
    Q_EMIT finished();
}

QCoro::Task<std::optional<QString>> DiscoveryRun::wait(std::optional<std::chrono::milliseconds> limit)
{
    if (!m_done) {
        QPointer<DiscoveryRun> self(this);
        // A limit of -1 waits without a timeout.
        co_await qCoro(this, &DiscoveryRun::finished, limit.value_or(std::chrono::milliseconds(-1)));
        if (!self || !self->m_done)
            co_return std::nullopt;
    }
    std::optional<QString> result = m_result; // QCoro moves from a member named in co_return
    co_return result;
}

} // namespace vantorel
