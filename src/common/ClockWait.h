#pragma once

// Resumes the coroutine once the delay has passed on the clock, from the
// clock's alarm; no delay does not suspend it. Name the wait, then await it
// (GCC 12 may destroy a temporary inside co_await twice):
//     ClockWait wait(clock, delay);
//     co_await wait;

#include "common/Clock.h"

#include <coroutine>
#include <memory>

namespace vantorel {

// Copyable, as GCC copies an awaited lvalue; the alarm is set on the copy that waits.
class ClockWait {
public:
    ClockWait(Clock& clock, Clock::Duration delay)
        : m_clock(&clock)
        , m_delay(delay)
    {
    }

    bool await_ready() const noexcept { return m_delay <= Clock::Duration::zero(); }
    void await_suspend(std::coroutine_handle<> waiting)
    {
        m_alarm = m_clock->after(m_delay, [waiting] { waiting.resume(); });
    }
    void await_resume() const noexcept { }

private:
    Clock* m_clock;
    Clock::Duration m_delay;
    std::shared_ptr<Clock::Alarm> m_alarm;
};

} // namespace vantorel
