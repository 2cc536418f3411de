/*
 * Checks alarms on the steady clock with real timers, then on a manual clock that moves only
 * through advance, and finally a coroutine wait on that manual clock. An alarm is held by the
 * pointer that after returns, and resetting the pointer cancels the call, so the tests keep these
 * pointers in locals until the expected calls have come.
 */
#include "ManualClock.h"
#include "WaitFor.h"

#include "common/Clock.h"
#include "common/ClockWait.h"

#include <QCoroTask>

#include <gtest/gtest.h>

using namespace vantorel;
using namespace std::chrono_literals;

// The app's alarms are real timers: a dropped one never calls, one dropped by
// its own call is safe, and they come in the order of their times.
TEST(SteadyClock, AlarmsCallOnceInOrderUnlessDropped)
{
    Clock& clock = Clock::steady();
    QList<int> calls;
    std::unique_ptr<Clock::Alarm> dropped = clock.after(1ms, [&] { calls.append(0); });
    // Declared ahead of the alarm so that the callback can capture it by reference and drop the
    // alarm from inside its own call.
    std::unique_ptr<Clock::Alarm> self;
    self = clock.after(2ms, [&] {
        calls.append(1);
        self.reset();
    });
    std::unique_ptr<Clock::Alarm> last = clock.after(5ms, [&] { calls.append(2); });
    const Clock::Duration start = clock.now();
    dropped.reset();
    // The dropped alarm had the earliest time, so had it survived, its 0 would stand first in the
    // list.
    VT_WAIT_FOR(calls.size() == 2);
    EXPECT_EQ(calls, QList<int>({ 1, 2 }));
    EXPECT_GE(clock.now() - start, 5ms);
}

TEST(ManualClock, CallsWhatFallsDueOnTheWayEachAtItsTime)
{
    test::ManualClock clock;
    QList<std::pair<int, qint64>> calls;
    std::unique_ptr<Clock::Alarm> chained;
    // The later alarm is set first, which shows that calls follow due times and not the order of
    // registration.
    auto second = clock.after(20ms, [&] {
        calls.append({ 2, clock.now().count() });
        // Set at 20 while the clock is on its way to 24, so it is due at 25. It stays pending
        // after the first advance and fires on the one further millisecond.
        chained = clock.after(5ms, [&] { calls.append({ 3, clock.now().count() }); });
    });
    auto first = clock.after(10ms, [&] { calls.append({ 1, clock.now().count() }); });
    auto cancelled = clock.after(15ms, [&] { calls.append({ 0, 0 }); });
    cancelled.reset();
    clock.advance(24ms);
    EXPECT_EQ(calls, (QList<std::pair<int, qint64>> { { 1, 10 }, { 2, 20 } }));
    EXPECT_EQ(clock.pendingAlarms(), 1);
    clock.advance(1ms);
    EXPECT_EQ(calls.last(), (std::pair<int, qint64> { 3, 25 }));
    EXPECT_EQ(clock.pendingAlarms(), 0);
}

namespace {

QCoro::Task<> waitAndNote(Clock& clock, Clock::Duration delay, QList<qint64>& notes)
{
    // A named local lives in the coroutine frame, so the wait outlasts the suspension.
    ClockWait wait(clock, delay);
    co_await wait;
    notes.append(clock.now().count());
}

} // namespace

// A coroutine waits on the clock it names, and only as long as it says.
TEST(ClockWait, ResumesWhenTheDelayHasPassedOnTheClock)
{
    test::ManualClock clock;
    QList<qint64> notes;
    // A QCoro task runs at once up to its first suspension, so the zero delay has left its note
    // before anything advances. The clock and notes are taken by reference and must outlive all
    // three tasks.
    QCoro::Task<> later = waitAndNote(clock, 30ms, notes);
    QCoro::Task<> sooner = waitAndNote(clock, 10ms, notes);
    QCoro::Task<> now = waitAndNote(clock, 0ms, notes);
    EXPECT_EQ(notes, QList<qint64>({ 0 })) << "no delay, no wait";
    clock.advance(29ms);
    // The note reads 10, not 29: the coroutine resumes while the clock stands at its due time.
    EXPECT_EQ(notes, QList<qint64>({ 0, 10 }));
    clock.advance(1ms);
    EXPECT_EQ(notes, QList<qint64>({ 0, 10, 30 }));
    EXPECT_TRUE(later.isReady());
    EXPECT_EQ(clock.pendingAlarms(), 0);
}
