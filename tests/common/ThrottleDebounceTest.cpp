/*
 * Checks when work handed to a Throttler, a Debouncer or an idle gate really runs. Apart from one
 * test on real timers, the throttler and debouncer take a ManualClock: a call sets an alarm,
 * advance() moves the time and runs what is due, and pendingAlarms() shows whether anything is
 * left behind. Work is kept apart by its FunctionTag. The idle gate has no alarm at all and just
 * compares the time passed in with its last run.
 */
#include "common/Debouncer.h"
#include "common/IdleGate.h"
#include "common/Throttler.h"

#include "ManualClock.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace vantorel;
using namespace std::chrono_literals;

// The windows end on a clock the tests move: nothing waits for real time.

TEST(Throttler, TrailingRunsOnceAtTheEndOfTheFirstWindow)
{
    test::ManualClock clock;
    Throttler throttler(clock);
    int runs = 0;
    // Starts at a value the clock never shows, so work that did not run cannot pass for work at
    // time 0.
    Clock::Duration ranAt { -1 };
    // The result tells whether the call was turned away: false means accepted, true means the tag
    // is already in its window.
    EXPECT_FALSE(throttler.throttle(FunctionTag::logs, [&] { ++runs, ranAt = clock.now(); }, 80ms));
    clock.advance(20ms);
    EXPECT_TRUE(throttler.throttle(FunctionTag::logs, [&] { runs += 100; }, 80ms)) << "dropped inside the window";
    // 20 + 59 = 79 ms, one short of the window. The refused call at 20 ms has not extended it, so
    // the next millisecond ends it.
    clock.advance(59ms);
    EXPECT_EQ(runs, 0);
    clock.advance(1ms);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranAt, 80ms);
    EXPECT_FALSE(throttler.isWaiting(FunctionTag::logs));
    EXPECT_FALSE(throttler.throttle(FunctionTag::logs, [&] { ++runs; }, 10ms)) << "a new window after the first";
    clock.advance(10ms);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(clock.pendingAlarms(), 0);
}

TEST(Throttler, LeadingRunsAtTheCallAndBlocksTheWindow)
{
    test::ManualClock clock;
    Throttler throttler(clock);
    int runs = 0;
    EXPECT_FALSE(throttler.throttle(FunctionTag::requests, [&] { ++runs; }, 60ms, true));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(throttler.throttle(FunctionTag::requests, [&] { ++runs; }, 60ms, true));
    clock.advance(60ms);
    EXPECT_FALSE(throttler.isWaiting(FunctionTag::requests));
    // With leading set, the end of the window only frees the tag and does not run the work again.
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(throttler.throttle(FunctionTag::requests, [&] { ++runs; }, 60ms, true)) << "the window has ended";
    EXPECT_EQ(runs, 2);
}

TEST(Throttler, CancelRenderPauseMakesTheTagIdleAtOnce)
{
    test::ManualClock clock;
    Throttler throttler(clock);
    int runs = 0;
    throttler.throttle(FunctionTag::renderPause, [&] { ++runs; }, 5s);
    throttler.cancelRenderPauseThrottle();
    EXPECT_FALSE(throttler.isWaiting(FunctionTag::renderPause));
    EXPECT_EQ(clock.pendingAlarms(), 0) << "the cancelled work can never run";
    // A different amount is added here, so a total of 10 shows that only this work ran and not the
    // cancelled one.
    EXPECT_FALSE(throttler.throttle(FunctionTag::renderPause, [&] { runs += 10; }, 10ms));
    clock.advance(10ms);
    EXPECT_EQ(runs, 10);
}

TEST(Throttler, NothingRunsAfterTheOwnerIsGone)
{
    test::ManualClock clock;
    Throttler throttler(clock);
    int runs = 0;
    auto* owner = new QObject;
    throttler.throttle(FunctionTag::logs, [&] { ++runs; }, 20ms, false, owner);
    // The owner goes while its work is waiting. The window must still end and free the tag, but
    // without calling the work.
    delete owner;
    clock.advance(20ms);
    EXPECT_FALSE(throttler.isWaiting(FunctionTag::logs));
    EXPECT_EQ(runs, 0);
    {
        // Destroyed with work pending. The work refers to a local variable of the test, so an
        // alarm left on the clock could call it through a throttler that no longer exists.
        Throttler shortLived(clock);
        shortLived.throttle(FunctionTag::logs, [&] { ++runs; }, 10ms);
    }
    EXPECT_EQ(clock.pendingAlarms(), 0) << "pending work dies with its throttler";
}

// The app's throttler waits on real timers.
TEST(Throttler, TheSteadyClockEndsTheWindow)
{
    Throttler throttler;
    int runs = 0;
    throttler.throttle(FunctionTag::logs, [&] { ++runs; }, 5ms);
    // Two seconds is only the upper limit; the wait ends as soon as the work has run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return runs == 1; }, 2000));
    EXPECT_FALSE(throttler.isWaiting(FunctionTag::logs));
}

TEST(Debouncer, BurstRunsOnceAfterTheLastCallWithItsArguments)
{
    test::ManualClock clock;
    Debouncer debouncer(clock);
    QList<QString> selected;
    Clock::Duration ranAt { 0 };
    const std::function<void(QString, QString)> select = [&](QString group, QString proxy) {
        selected.append(group + u'/' + proxy);
        ranAt = clock.now();
    };
    // The calls come at 0, 20 and 40 ms and each one restarts the 80 ms window. The loop leaves
    // the clock at 60, so another 60 ms reaches 120, when only the arguments of the last call are
    // used.
    for (const auto* proxy : {u"A", u"B", u"C"}) {
        debouncer.debounceWith(FunctionTag::changeProxy, select,
            std::tuple {QStringLiteral("GLOBAL"), QString::fromUtf16(proxy)}, 80ms);
        clock.advance(20ms);
    }
    EXPECT_TRUE(selected.isEmpty());
    clock.advance(60ms);
    EXPECT_EQ(selected, QList<QString> {QStringLiteral("GLOBAL/C")});
    EXPECT_EQ(ranAt, 40ms + 80ms) << "the window after the last call";
    EXPECT_EQ(clock.pendingAlarms(), 0);
}

TEST(Debouncer, CancelAndTagsAreIndependent)
{
    test::ManualClock clock;
    Debouncer debouncer(clock);
    QList<FunctionTag> ran;
    debouncer.debounce(FunctionTag::applyProfile, [&] { ran.append(FunctionTag::applyProfile); }, 30ms);
    debouncer.debounce(FunctionTag::updateGroups, [&] { ran.append(FunctionTag::updateGroups); }, 200ms);
    debouncer.debounce(FunctionTag::updateConfig, [&] { ran.append(FunctionTag::updateConfig); }, 40ms);
    debouncer.cancelDebounce(FunctionTag::applyProfile);
    EXPECT_FALSE(debouncer.isWaiting(FunctionTag::applyProfile));
    clock.advance(40ms);
    EXPECT_EQ(ran, QList<FunctionTag> {FunctionTag::updateConfig}) << "a waiting updateGroups does not delay it";
    debouncer.debounce(FunctionTag::applyProfile, [&] { ran.append(FunctionTag::applyProfile); }, 10ms);
    // At 40 ms applyProfile was set again for 50 ms, while updateGroups still waits for 200.
    // Moving on to 200 runs both in the order they fall due, not the order they were first
    // requested.
    clock.advance(160ms);
    EXPECT_EQ(ran, (QList<FunctionTag> {FunctionTag::updateConfig, FunctionTag::applyProfile, FunctionTag::updateGroups}));
}

TEST(Debouncer, WorkMayDebounceItsOwnTagAgain)
{
    test::ManualClock clock;
    Debouncer debouncer(clock);
    int runs = 0;
    // Runs at 5, 10 and 15 ms, as each run asks for the next until the third. The debouncer has to
    // release the tag before it calls the work, or the new request would be lost when the old one
    // is cleared.
    std::function<void()> again = [&] {
        if (++runs < 3)
            debouncer.debounce(FunctionTag::updateDelay, again, 5ms);
    };
    debouncer.debounce(FunctionTag::updateDelay, again, 5ms);
    clock.advance(15ms);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(clock.pendingAlarms(), 0);
}

TEST(Debouncer, ExitFlushesOnlyThePendingSaveAndRefusesLaterCalls)
{
    test::ManualClock clock;
    Debouncer debouncer(clock);
    QList<FunctionTag> ran;
    for (const auto tag : {FunctionTag::savePreferences, FunctionTag::applyProfile, FunctionTag::updateConfig,
             FunctionTag::changeProxy}) {
        // The tag is captured by value because the loop variable is gone by the time the work
        // runs.
        debouncer.debounce(tag, [&ran, tag] { ran.append(tag); }, 30ms);
    }
    // Saves that are waiting run inside this call, without the clock moving. The other waiting
    // tags are dropped.
    debouncer.beginExit();
    EXPECT_EQ(ran, QList<FunctionTag> {FunctionTag::savePreferences}) << "the save ran at once";
    debouncer.debounce(FunctionTag::checkIp, [&] { ran.append(FunctionTag::checkIp); }, 1ms);
    // Even a save is refused once the exit has begun; it is neither run at once nor scheduled.
    debouncer.debounce(FunctionTag::savePreferences, [&] { ran.append(FunctionTag::savePreferences); }, 1ms);
    EXPECT_EQ(clock.pendingAlarms(), 0) << "nothing is left to run";
    EXPECT_EQ(ran, QList<FunctionTag> {FunctionTag::savePreferences});
    debouncer.beginExit();
    EXPECT_EQ(ran.size(), 1) << "a second exit flushes nothing";
}

TEST(Debouncer, NothingRunsAfterTheOwnerIsGone)
{
    test::ManualClock clock;
    Debouncer debouncer(clock);
    int runs = 0;
    auto* owner = new QObject;
    debouncer.debounce(FunctionTag::checkIp, [&] { ++runs; }, 10ms, owner);
    delete owner;
    clock.advance(10ms);
    EXPECT_FALSE(debouncer.isWaiting(FunctionTag::checkIp));
    EXPECT_EQ(runs, 0);
}

TEST(IdleGate, RunsAfterThirtySecondsOnly)
{
    struct Case {
        qint64 sinceLastMs;
        bool runs;
    };
    // The limit is inclusive: 30000 ms since the last run is enough, 29999 is not.
    const Case cases[] = {{30000, true}, {29999, false}, {29900, false}, {0, false}, {45000, true}};
    for (const auto& c : cases) {
        IdleGate gate {1'000'000};
        int runs = 0;
        EXPECT_EQ(runIfIdleFor30s(gate, [&] { ++runs; }, 1'000'000 + c.sinceLastMs), c.runs) << c.sinceLastMs;
        EXPECT_EQ(runs, c.runs ? 1 : 0);
        // A refused call leaves the time of the last run alone, so repeated attempts do not push
        // the next run further away.
        EXPECT_EQ(*gate.lastRunMs, c.runs ? 1'000'000 + c.sinceLastMs : 1'000'000);
    }
    // A gate without a last run lets the first call through even at time 5. That call records 5,
    // so the one at 6 is only 1 ms later and is refused.
    IdleGate fresh;
    int runs = 0;
    EXPECT_TRUE(runIfIdleFor30s(fresh, [&] { ++runs; }, 5));
    EXPECT_FALSE(runIfIdleFor30s(fresh, [&] { ++runs; }, 6));
    EXPECT_EQ(runs, 1);
}
