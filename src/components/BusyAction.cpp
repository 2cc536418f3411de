#include "components/BusyAction.h"

#include <QPointer>
#include <QTimer>
#include <qcorotimer.h>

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
    QPointer<BusyAction> self(this);
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    // A coarse timer may fire 5 % early: the minimum is a promise.
    timer->setTimerType(Qt::PreciseTimer);
    timer->start(m_minimum);
    bool success = false;
    try {
        QCoro::Task<bool> action = m_action();
        if (timer->isActive())
            co_await qCoro(timer.get()).waitForTimeout();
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
    setBusy(false);
    Q_EMIT failed();
}

} // namespace vantorel
