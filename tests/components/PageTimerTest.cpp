// The QML timer on the page clock: it fires when the installed clock reaches
// its interval, and a restart, a stop or a new interval move that time.
#include "ManualClock.h"
#include "PageHarness.h"

#include "components/PageClock.h"

using namespace vantorel;
using namespace vantorel::test;
using namespace std::chrono_literals;

namespace {

// The clock is declared before the scene, so it is destroyed after the scene's engine and outlives
// the timers that were given it.
class PageTimerTest : public ::testing::Test {
protected:
    // The timer text is pasted in among the PageTimer's own properties, so several of them are
    // joined with semicolons, as in "interval: 25; repeat: true".
    void load(const QByteArray& timer)
    {
        // Installed before the page loads, because a timer written with running: true starts
        // during the load and must already find this clock.
        installPageClock(m_scene.engine, m_clock);
        ASSERT_TRUE(m_scene.load("import QtQuick\nimport Vantorel.Components\n"
                                 "Item {\n"
                                 "    id: root\n"
                                 "    property int fired: 0\n"
                                 "    PageTimer { objectName: \"timer\"; "
                + timer
                + "; onTriggered: root.fired++ }\n"
                  "}\n",
            QStringLiteral("qrc:/test/Timer.qml"), QSizeF(100, 100)));
        m_timer = m_scene.root->findChild<QObject*>(QStringLiteral("timer"));
        ASSERT_TRUE(m_timer);
    }
    int fired() const { return m_scene.root->property("fired").toInt(); }
    void call(const char* method) { QMetaObject::invokeMethod(m_timer, method); }

    ManualClock m_clock;
    PageScene m_scene;
    QObject* m_timer = nullptr;
};

TEST_F(PageTimerTest, FiresOnceWhenTheClockReachesItsInterval)
{
    load("interval: 200");
    EXPECT_EQ(m_clock.pendingAlarms(), 0) << "it waits for a start";
    call("start");
    EXPECT_TRUE(m_timer->property("running").toBool());
    // 199 ms then 1 ms checks both sides of the limit: nothing one tick early, one firing at
    // exactly 200.
    m_clock.advance(199ms);
    EXPECT_EQ(fired(), 0);
    m_clock.advance(1ms);
    EXPECT_EQ(fired(), 1);
    EXPECT_FALSE(m_timer->property("running").toBool());
    EXPECT_EQ(m_clock.pendingAlarms(), 0);
}

TEST_F(PageTimerTest, RestartStopAndANewIntervalMoveTheTime)
{
    load("interval: 200");
    call("start");
    // 150 + 150 is 300 ms after the start, past the interval of 200, yet just 150 after the
    // restart.
    m_clock.advance(150ms);
    call("restart");
    m_clock.advance(150ms);
    EXPECT_EQ(fired(), 0) << "a restart counts from now";
    // Set 150 ms into the restarted run. Counted from the restart, 400 would fall due 250 ms from
    // here, so the silent 399 ms shows that the count began again.
    m_timer->setProperty("interval", 400);
    m_clock.advance(399ms);
    EXPECT_EQ(fired(), 0) << "a new interval counts from now";
    m_clock.advance(1ms);
    EXPECT_EQ(fired(), 1);

    call("start");
    call("stop");
    EXPECT_EQ(m_clock.pendingAlarms(), 0);
    m_clock.advance(1s);
    EXPECT_EQ(fired(), 1);
}

TEST_F(PageTimerTest, ARunningRepeatingTimerFiresAtEachInterval)
{
    load("interval: 25; repeat: true; running: true");
    // One step spans four due times, 25, 50, 75 and 100, so the timer has to set its next alarm
    // while the clock is still advancing.
    m_clock.advance(100ms);
    EXPECT_EQ(fired(), 4);
    EXPECT_TRUE(m_timer->property("running").toBool());
    m_timer->setProperty("running", false);
    m_clock.advance(100ms);
    EXPECT_EQ(fired(), 4);
}

TEST_F(PageTimerTest, WithoutAClockOfItsOwnItRunsOnRealTime)
{
    // Loads the scene directly instead of through load(), so m_clock is not installed and m_timer
    // stays null; fired() still works because it reads the scene's root.
    ASSERT_TRUE(m_scene.load("import QtQuick\nimport Vantorel.Components\n"
                             "Item { id: root; property int fired: 0\n"
                             "    PageTimer { interval: 1; running: true; onTriggered: root.fired++ } }\n",
        QStringLiteral("qrc:/test/Timer.qml"), QSizeF(100, 100)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired() == 1; }));
}

} // namespace
