#include "common/Throttler.h"

namespace vantorel {

Throttler::Throttler(QObject* parent)
    : QObject(parent)
{
}

Throttler::~Throttler() = default;

Throttler& Throttler::instance()
{
    static Throttler* throttler = new Throttler(); // kept until exit, like the event loop it serves
    return *throttler;
}

bool Throttler::throttle(
    FunctionTag tag, std::function<void()> work, std::chrono::milliseconds duration, bool leading, QObject* owner)
{
    if (isWaiting(tag))
        return true;
    const QPointer<QObject> guard(owner);
    const bool guarded = owner != nullptr;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    std::function<void()> trailing = leading ? std::function<void()>() : std::move(work);
    connect(timer, &QTimer::timeout, this, [this, tag, timer, guard, guarded, trailing = std::move(trailing)]() {
        if (trailing && (!guarded || guard))
            trailing();
        // The work may have cancelled or restarted the tag; only clear our own timer.
        if (m_timers.value(tag) == timer)
            m_timers.remove(tag);
        timer->deleteLater();
    });
    m_timers.insert(tag, timer);
    timer->start(duration);
    if (leading && (!guarded || guard))
        work();
    return false;
}

void Throttler::cancel(FunctionTag tag)
{
    if (QTimer* timer = m_timers.take(tag)) {
        timer->stop();
        timer->deleteLater();
    }
}

} // namespace vantorel
