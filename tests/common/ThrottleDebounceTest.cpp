#include "common/Debouncer.h"
#include "common/IdleGate.h"
#include "common/Throttler.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

using namespace vantorel;
using namespace std::chrono_literals;

// Windows are short (tens of milliseconds); the tests wait for events, not fixed times.

TEST(Throttler, TrailingRunsOnceAtTheEndOfTheFirstWindow)
{
    Throttler throttler;
    int runs = 0;
    QElapsedTimer clock;
    clock.start();
    qint64 ranAt = -1;
    EXPECT_FALSE(throttler.throttle(FunctionTag::logs, [&] { ++runs, ranAt = clock.elapsed(); }, 80ms));
    QTest::qWait(20);
    EXPECT_TRUE(throttler.throttle(FunctionTag::logs, [&] { runs += 100; }, 80ms)) << "dropped inside the window";
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return runs > 0; }, 2000));
    EXPECT_EQ(runs, 1);
    EXPECT_GE(ranAt, 75);
    EXPECT_FALSE(throttler.isWaiting(FunctionTag::logs));
    EXPECT_FALSE(throttler.throttle(FunctionTag::logs, [&] { ++runs; }, 10ms)) << "a new window after the first";
    EXPECT_TRUE(QTest::qWaitFor([&] { return runs == 2; }, 2000));
}

TEST(Throttler, LeadingRunsAtTheCallAndBlocksTheWindow)
{
    Throttler throttler;
    int runs = 0;
    EXPECT_FALSE(throttler.throttle(FunctionTag::requests, [&] { ++runs; }, 60ms, true));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(throttler.throttle(FunctionTag::requests, [&] { ++runs; }, 60ms, true));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !throttler.isWaiting(FunctionTag::requests); }, 2000));
    EXPECT_EQ(runs, 1);
}

TEST(Throttler, CancelRenderPauseMakesTheTagIdleAtOnce)
{
    Throttler throttler;
    int runs = 0;
    throttler.throttle(FunctionTag::renderPause, [&] { ++runs; }, 5s);
    throttler.cancelRenderPauseThrottle();
    EXPECT_FALSE(throttler.isWaiting(FunctionTag::renderPause));
    EXPECT_FALSE(throttler.throttle(FunctionTag::renderPause, [&] { runs += 10; }, 10ms));
    EXPECT_TRUE(QTest::qWaitFor([&] { return runs > 0; }, 2000));
    EXPECT_EQ(runs, 10) << "the cancelled work never ran";
}

TEST(Throttler, NothingRunsAfterTheOwnerIsGone)
{
    Throttler throttler;
    int runs = 0;
    auto* owner = new QObject;
    throttler.throttle(FunctionTag::logs, [&] { ++runs; }, 20ms, false, owner);
    delete owner;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !throttler.isWaiting(FunctionTag::logs); }, 2000));
    EXPECT_EQ(runs, 0);
    {
        Throttler shortLived;
        shortLived.throttle(FunctionTag::logs, [&] { ++runs; }, 10ms);
    }
    QTest::qWait(40);
    EXPECT_EQ(runs, 0) << "pending work dies with its throttler";
}

TEST(Debouncer, BurstRunsOnceAfterTheLastCallWithItsArguments)
{
    Debouncer debouncer;
    QList<QString> selected;
    QElapsedTimer clock;
    clock.start();
    qint64 lastCallAt = 0;
    qint64 ranAt = 0;
    const std::function<void(QString, QString)> select = [&](QString group, QString proxy) {
        selected.append(group + u'/' + proxy);
        ranAt = clock.elapsed();
    };
    for (const auto* proxy : {u"A", u"B", u"C"}) {
        debouncer.debounceWith(FunctionTag::changeProxy, select,
            std::tuple {QStringLiteral("GLOBAL"), QString::fromUtf16(proxy)}, 80ms);
        lastCallAt = clock.elapsed();
        QTest::qWait(20);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !selected.isEmpty(); }, 2000));
    QTest::qWait(30);
    EXPECT_EQ(selected, QList<QString> {QStringLiteral("GLOBAL/C")});
    EXPECT_GE(ranAt - lastCallAt, 75);
}

TEST(Debouncer, CancelAndTagsAreIndependent)
{
    Debouncer debouncer;
    QList<FunctionTag> ran;
    debouncer.debounce(FunctionTag::applyProfile, [&] { ran.append(FunctionTag::applyProfile); }, 30ms);
    debouncer.debounce(FunctionTag::updateGroups, [&] { ran.append(FunctionTag::updateGroups); }, 200ms);
    debouncer.debounce(FunctionTag::updateConfig, [&] { ran.append(FunctionTag::updateConfig); }, 40ms);
    debouncer.cancelDebounce(FunctionTag::applyProfile);
    EXPECT_FALSE(debouncer.isWaiting(FunctionTag::applyProfile));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ran.isEmpty(); }, 2000));
    EXPECT_EQ(ran, QList<FunctionTag> {FunctionTag::updateConfig}) << "a waiting updateGroups does not delay it";
    debouncer.debounce(FunctionTag::applyProfile, [&] { ran.append(FunctionTag::applyProfile); }, 10ms);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran.size() == 3; }, 2000));
    EXPECT_EQ(ran, (QList<FunctionTag> {FunctionTag::updateConfig, FunctionTag::applyProfile, FunctionTag::updateGroups}));
}

TEST(Debouncer, WorkMayDebounceItsOwnTagAgain)
{
    Debouncer debouncer;
    int runs = 0;
    std::function<void()> again = [&] {
        if (++runs < 3)
            debouncer.debounce(FunctionTag::updateDelay, again, 5ms);
    };
    debouncer.debounce(FunctionTag::updateDelay, again, 5ms);
    EXPECT_TRUE(QTest::qWaitFor([&] { return runs == 3; }, 2000));
}

TEST(Debouncer, ExitFlushesOnlyThePendingSaveAndRefusesLaterCalls)
{
    Debouncer debouncer;
    QList<FunctionTag> ran;
    for (const auto tag : {FunctionTag::savePreferences, FunctionTag::applyProfile, FunctionTag::updateConfig,
             FunctionTag::changeProxy}) {
        debouncer.debounce(tag, [&ran, tag] { ran.append(tag); }, 30ms);
    }
    debouncer.beginExit();
    EXPECT_EQ(ran, QList<FunctionTag> {FunctionTag::savePreferences}) << "the save ran at once";
    debouncer.debounce(FunctionTag::checkIp, [&] { ran.append(FunctionTag::checkIp); }, 1ms);
    debouncer.debounce(FunctionTag::savePreferences, [&] { ran.append(FunctionTag::savePreferences); }, 1ms);
    QTest::qWait(80);
    EXPECT_EQ(ran, QList<FunctionTag> {FunctionTag::savePreferences});
    debouncer.beginExit();
    EXPECT_EQ(ran.size(), 1) << "a second exit flushes nothing";
}

TEST(Debouncer, NothingRunsAfterTheOwnerIsGone)
{
    Debouncer debouncer;
    int runs = 0;
    auto* owner = new QObject;
    debouncer.debounce(FunctionTag::checkIp, [&] { ++runs; }, 10ms, owner);
    delete owner;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !debouncer.isWaiting(FunctionTag::checkIp); }, 2000));
    EXPECT_EQ(runs, 0);
}

TEST(IdleGate, RunsAfterThirtySecondsOnly)
{
    struct Case {
        qint64 sinceLastMs;
        bool runs;
    };
    const Case cases[] = {{30000, true}, {29999, false}, {29900, false}, {0, false}, {45000, true}};
    for (const auto& c : cases) {
        IdleGate gate {1'000'000};
        int runs = 0;
        EXPECT_EQ(runIfIdleFor30s(gate, [&] { ++runs; }, 1'000'000 + c.sinceLastMs), c.runs) << c.sinceLastMs;
        EXPECT_EQ(runs, c.runs ? 1 : 0);
        EXPECT_EQ(*gate.lastRunMs, c.runs ? 1'000'000 + c.sinceLastMs : 1'000'000);
    }
    IdleGate fresh;
    int runs = 0;
    EXPECT_TRUE(runIfIdleFor30s(fresh, [&] { ++runs; }, 5));
    EXPECT_FALSE(runIfIdleFor30s(fresh, [&] { ++runs; }, 6));
    EXPECT_EQ(runs, 1);
}
