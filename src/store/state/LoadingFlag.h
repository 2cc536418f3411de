#pragma once

#include "common/Clock.h"
#include "store/state/StateProvider.h"

#include <chrono>
#include <memory>
#include <optional>

namespace vantorel {

// A loading indicator that, once switched on, stays on for at least one second
// so that quick work does not make it flicker. Lives on the user-interface thread.
class LoadingFlag final {
public:
    static constexpr std::chrono::milliseconds kMinimumOn { 1000 };

    explicit LoadingFlag(QString name, Clock& clock = Clock::steady())
        : m_state(std::move(name), false)
        , m_clock(clock)
    {
    }
    LoadingFlag(const LoadingFlag&) = delete;
    LoadingFlag& operator=(const LoadingFlag&) = delete;

    StateProvider<bool>& provider() { return m_state; }
    bool value() const { return m_state.value(); }
    Subscription listen(StateProvider<bool>::OnChange onChange, bool fireImmediately = false)
    {
        return m_state.listen(std::move(onChange), fireImmediately);
    }

    void beginLoading()
    {
        m_offAlarm.reset();
        m_started = m_clock.now();
        m_state.set(true);
    }

    void finishLoadingAfterMinimum()
    {
        if (m_started) {
            const Clock::Duration elapsed = m_clock.now() - *m_started;
            if (elapsed < kMinimumOn) {
                m_offAlarm = m_clock.after(kMinimumOn - elapsed, [this] { m_state.set(false); });
                return;
            }
        }
        m_state.set(false);
    }

private:
    StateProvider<bool> m_state;
    Clock& m_clock;
    std::optional<Clock::Duration> m_started;
    // Dropped by the next begin, so only the last finish switches the flag off.
    std::unique_ptr<Clock::Alarm> m_offAlarm;
};

} // namespace vantorel
