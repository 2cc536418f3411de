/*
 * Implements the app's clock with the steady clock and Qt timers: each alarm owns one single-shot
 * timer, so its call runs on the event loop of the thread that set it.
 */
#include "common/Clock.h"

#include <QTimer>

namespace vantorel {

namespace {

class TimerAlarm final : public Clock::Alarm {
public:
    TimerAlarm(Clock::Duration delay, std::function<void()> call)
        : m_timer(new QTimer)
    {
        m_timer->setSingleShot(true);
        m_timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_timer, &QTimer::timeout, m_timer, std::move(call));
        m_timer->start(delay);
    }
    // The call may drop its own alarm: the timer is still delivering its event then.
    ~TimerAlarm() override
    {
        m_timer->stop();
        // Deleting at once would destroy the timer, and the call stored in its connection, while
        // that call still runs.
        m_timer->deleteLater();
    }

private:
    QTimer* m_timer;
};

class SteadyClock final : public Clock {
public:
    Duration now() const override
    {
        // Counts from an arbitrary start, so only the difference between two readings means
        // something.
        return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now().time_since_epoch());
    }
    std::unique_ptr<Alarm> after(Duration delay, std::function<void()> call) override
    {
        return std::make_unique<TimerAlarm>(delay, std::move(call));
    }
};

} // namespace

Clock& Clock::steady()
{
    static SteadyClock clock;
    return clock;
}

} // namespace vantorel
