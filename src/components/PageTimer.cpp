/*
 * Runs a QML timer on single alarms from the engine's page clock. Starting, restarting or changing
 * the interval while running replaces m_alarm, so the wait begins anew; stopping drops it. A start
 * before the component is complete only sets m_running, and componentComplete() arms it then.
 */
#include "components/PageTimer.h"

#include "components/PageClock.h"

namespace vantorel {

PageTimer::PageTimer(QObject* parent)
    : QObject(parent)
{
}

PageTimer::~PageTimer() = default;

void PageTimer::setInterval(int interval)
{
    if (interval == m_interval)
        return;
    m_interval = interval;
    if (m_running)
        arm();
    Q_EMIT intervalChanged();
}

void PageTimer::setRepeat(bool repeat)
{
    if (repeat == m_repeat)
        return;
    m_repeat = repeat;
    Q_EMIT repeatChanged();
}

void PageTimer::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    if (running)
        arm();
    else
        m_alarm.reset();
    Q_EMIT runningChanged();
}

void PageTimer::restart()
{
    if (m_running)
        arm();
    else
        setRunning(true);
}

void PageTimer::componentComplete()
{
    m_complete = true;
    if (m_running)
        arm();
}

// Until the component is complete the engine may not be known yet; the clock
// is the engine's, asked again at each start.
void PageTimer::arm()
{
    if (!m_complete)
        return;
    // A negative interval counts as zero.
    m_alarm = pageClockOf(this).after(Clock::Duration(qMax(0, m_interval)), [this] { fire(); });
}

void PageTimer::fire()
{
    // The next alarm or the stopped state is in place before triggered(), so a handler may call
    // start() or stop() with effect.
    if (m_repeat) {
        arm();
    } else {
        m_running = false;
        m_alarm.reset();
        Q_EMIT runningChanged();
    }
    Q_EMIT triggered();
}

} // namespace vantorel
