#pragma once

// Time for code that waits before it acts. The app's clock is the monotonic
// one, and its alarms are precise timers of the calling thread's event loop;
// a test hands in a clock that it moves itself (tests/support/ManualClock.h).

#include <chrono>
#include <functional>
#include <memory>

namespace vantorel {

class Clock {
public:
    using Duration = std::chrono::milliseconds;

    // A call waiting for its time; destroying it cancels the call.
    class Alarm {
    public:
        virtual ~Alarm() = default;
    };

    virtual ~Clock() = default;

    virtual Duration now() const = 0;
    // Calls once after the delay, unless the alarm is gone by then.
    [[nodiscard]] virtual std::unique_ptr<Alarm> after(Duration delay, std::function<void()> call) = 0;

    static Clock& steady();
};

} // namespace vantorel
