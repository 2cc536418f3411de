#pragma once

#include "common/Clock.h"

#include <QtGlobal>

#include <algorithm>
#include <map>
#include <utility>

namespace vantorel::test {

// A clock that stands still until the test moves it. Its alarms are called by
// advance(), each at its own time and in order; the clock outlives them.
class ManualClock final : public Clock {
public:
    Duration now() const override { return m_now; }

    std::unique_ptr<Alarm> after(Duration delay, std::function<void()> call) override
    {
        const Key key { m_now + std::max(delay, Duration::zero()), m_next++ };
        m_alarms.emplace(key, std::move(call));
        return std::make_unique<ManualAlarm>(*this, key);
    }

    // Moves time on by the step; an alarm set by a call on the way is called
    // too when it falls within the step.
    void advance(Duration step)
    {
        const Duration end = m_now + step;
        while (!m_alarms.empty() && m_alarms.begin()->first.first <= end) {
            const auto first = m_alarms.begin();
            m_now = first->first.first;
            std::function<void()> call = std::move(first->second);
            m_alarms.erase(first);
            call();
        }
        m_now = end;
    }

    // Calls waiting for a later time: none means nothing of this clock's can still happen.
    qsizetype pendingAlarms() const { return qsizetype(m_alarms.size()); }

private:
    using Key = std::pair<Duration, quint64>;

    class ManualAlarm final : public Alarm {
    public:
        ManualAlarm(ManualClock& clock, Key key)
            : m_clock(clock)
            , m_key(key)
        {
        }
        ~ManualAlarm() override { m_clock.m_alarms.erase(m_key); }

    private:
        ManualClock& m_clock;
        Key m_key;
    };

    Duration m_now { 0 };
    quint64 m_next = 0;
    std::map<Key, std::function<void()>> m_alarms;
};

} // namespace vantorel::test
