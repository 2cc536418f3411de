/*
 * Runs an asynchronous action behind a busy flag: press() sets the flag and starts run(), which
 * waits for the minimum time and the result before it signals the outcome.
 */
#include "components/BusyAction.h"

#include "common/ClockWait.h"

#include <QPointer>

namespace vantorel {

BusyAction::BusyAction(QObject* parent)
    : QObject(parent)
{
}

void BusyAction::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void BusyAction::press()
{
    if (m_busy || !m_action)
        return;
    setBusy(true);
    run();
}

QCoro::Task<> BusyAction::run()
{
    // The button may be destroyed while the coroutine is suspended; members are touched afterwards
    // only if this is still set.
    QPointer<BusyAction> self(this);
    Clock& clock = *m_clock;
    const Clock::Duration end = clock.now() + m_minimum;
    bool success = false;
    try {
        QCoro::Task<bool> action = m_action();
        // Time the action spends before first suspending counts towards the minimum: 300 ms of 800
        // leaves a wait of 500.
        ClockWait minimum(clock, end - clock.now());
        co_await minimum;
        success = co_await std::move(action);
    } catch (...) {
        success = false;
    }
    if (!self)
        co_return;
    if (success) {
        Q_EMIT succeeded();
        co_return;
    }
    // Cleared before failed() so that a handler can press again at once.
    setBusy(false);
    Q_EMIT failed();
}

} // namespace vantorel
