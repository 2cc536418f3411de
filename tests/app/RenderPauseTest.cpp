/*
 * Drives RenderPauseController with a real QQuickWindow and a hand-moved clock, so the 10 ms delay
 * passes only when the test says so. The same controller goes through an attempt on a shown
 * window, a pause on a hidden one and a resume, and the log callback records the changes in order.
 */
#include "ManualClock.h"

#include "app/RenderPauseController.h"
#include "common/Throttler.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace vantorel;
using namespace std::chrono_literals;

namespace {

// The pause acts on a real window: one on screen keeps drawing (a tray
// action on the open window must not blank it), a hidden one stops.
TEST(RenderPause, AWindowOnScreenIsNeverBlanked)
{
    QQuickWindow window;
    window.resize(200, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QStringList log;
    test::ManualClock clock;
    Throttler throttler(clock);
    RenderPauseController pause(RenderPauseController::windowGate(&window), [&](const QString& line) { log << line; },
        &throttler, 10ms);

    pause.scheduleRenderPause();
    clock.advance(10ms);
    // With no alarm left, the unpaused state below means the attempt was refused, not that it is
    // still waiting.
    EXPECT_EQ(clock.pendingAlarms(), 0) << "the pause was tried";
    EXPECT_FALSE(pause.isPaused());
    EXPECT_TRUE(window.contentItem()->isVisible());
    EXPECT_TRUE(log.isEmpty());

    window.hide();
    pause.scheduleRenderPause();
    // 9 ms and then 1 ms make exactly the 10 ms delay, so both sides of the limit are checked.
    clock.advance(9ms);
    EXPECT_FALSE(pause.isPaused()) << "not before its time";
    clock.advance(1ms);
    ASSERT_TRUE(pause.isPaused());
    EXPECT_FALSE(window.contentItem()->isVisible());
    EXPECT_EQ(log, QStringList { QStringLiteral("pause") });

    window.show();
    pause.resumeRendering();
    EXPECT_FALSE(pause.isPaused());
    EXPECT_TRUE(window.contentItem()->isVisible());
    EXPECT_EQ(log, (QStringList { QStringLiteral("pause"), QStringLiteral("resume") }));
}

} // namespace
