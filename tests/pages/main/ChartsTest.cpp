// The donut's data rules and arcs, the line chart's normalising, the
// memory polling and the waiting star's frames.
#include "WaitFor.h"
#include "DashboardFixture.h"
#include "ManualClock.h"
#include "PageHarness.h"
#include "pages/main/DonutChart.h"
#include "pages/main/LineChart.h"
#include "pages/main/MemoryMonitor.h"
#include "pages/main/MorphingStarIndicator.h"

#include <QAbstractAnimation>
#include <QCoroTimer>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include <numbers>

using namespace vantorel;

namespace {

// The constructor stores the value plus one, so two totals of 0 become 1 and 1 and share the ring
// equally instead of dividing by a sum of zero.
TEST(Donut, ZeroTotalsDrawTwoEqualSectors)
{
    const QList<DonutSector> data { { 0, Qt::red }, { 0, Qt::blue } };
    const QList<DonutArc> arcs = donutArcs(data, QSizeF(100, 60), 10);
    ASSERT_EQ(arcs.size(), 2);
    EXPECT_DOUBLE_EQ(arcs[0].sweepRadians, arcs[1].sweepRadians);
    EXPECT_EQ(DonutSector(0, Qt::red).toString(), u"DonutSector{_value: 1}"_qs);
}

// The constructor turns 99 into 100. Deriving must store its result as it is, since going through
// the constructor again would give 101.
TEST(Donut, DerivedItemsAreNotIncrementedAgain)
{
    const QList<DonutSector> old { { 99, Qt::red } };
    const QList<DonutSector> next { { 99, Qt::red } };
    const QList<DonutSector> at1 = deriveDonutData(old, next, 1);
    ASSERT_EQ(at1.size(), 1);
    EXPECT_NEAR(at1[0].value(), 100, 1e-9);
}

// With different lengths the sectors cannot be paired, so the new data is returned whole even at
// 0.3 of the way.
TEST(Donut, ALengthChangeJumpsToTheNewData)
{
    const QList<DonutSector> old { { 1, Qt::red } };
    const QList<DonutSector> next { { 5, Qt::red }, { 7, Qt::blue } };
    EXPECT_EQ(deriveDonutData(old, next, 0.3), next);
}

TEST(Donut, SmallValuesTweenFromTheZeroLevel)
{
    // stored keeps the number as given, without the constructor's increment.
    const QList<DonutSector> old { DonutSector::stored(0.05, Qt::red) };
    const QList<DonutSector> next { DonutSector::stored(10, Qt::red) };
    EXPECT_DOUBLE_EQ(deriveDonutData(old, next, 0)[0].value(), 0);
    // Halfway is 1, not the linear 5: it is the geometric midpoint of 0.1 and 10, the root of 0.1
    // * 10. The start itself still reads as exactly 0.
    EXPECT_NEAR(deriveDonutData(old, next, 0.5)[0].value(), 1, 1e-9);
}

TEST(Donut, AnUpdateDuringTheTweenStartsFromWhatIsDrawn)
{
    DonutChart chart;
    chart.setDuration(300);
    chart.setColors({ Qt::red, Qt::blue });
    chart.setValues({ 0, 0 });
    // The second call starts the tween from the zero totals; the wait below catches it between its
    // ends.
    chart.setValues({ 1000, 10 });
    ASSERT_EQ(chart.drawnData().size(), 2);
    const double start = chart.drawnData()[0].value();
    // Under way: drawn between where it came from and where it goes.
    VT_WAIT_FOR(chart.drawnData()[0].value() > start && chart.drawnData()[0].value() < 1000);
    // Taken as a copy right before the update. No event loop runs between the two reads, so a jump
    // in the drawn value could only come from setValues.
    const QList<DonutSector> before = chart.drawnData();
    chart.setValues({ 5000, 10 });
    const QList<DonutSector> after = chart.drawnData();
    ASSERT_EQ(after.size(), 2);
    EXPECT_NEAR(after[0].value(), before[0].value(), 1e-9);
}

TEST(Donut, RingFitsTheShorterSide)
{
    const QList<DonutArc> arcs = donutArcs({ { 1, Qt::red } }, QSizeF(200, 40), 10);
    ASSERT_EQ(arcs.size(), 1);
    // Half the shorter side is 20, and half the stroke of 10 is taken off to keep the ring inside,
    // leaving a radius of 15 and a diameter of 30.
    const double d = (20 - 5) * 2.0;
    // The gap widens with the stroke: 2.4 * asin(10 / 30) is about 0.816, so the lone sector
    // sweeps about 5.468 radians.
    const double g = 2 * 1.2 * std::asin(10 / d);
    EXPECT_NEAR(arcs[0].sweepRadians, 2 * std::numbers::pi - g, 1e-9);
}

TEST(LineChart, NormalisesAndFlattensEqualValues)
{
    // A single point makes no line, so the result is empty.
    EXPECT_TRUE(normaliseLinePoints({ { 1, 1 } }).isEmpty());
    // Equal values have a range of 0, which must give a flat line at 0 and not a division by zero.
    EXPECT_EQ(normaliseLinePoints({ { 0, 5 }, { 2, 5 }, { 4, 5 } }),
        (QList<QPointF> { { 0, 0 }, { 0.5, 0 }, { 1, 0 } }));
    EXPECT_EQ(normaliseLinePoints({ { 0, 0 }, { 1, 10 } }), (QList<QPointF> { { 0, 0 }, { 1, 1 } }));
}

TEST(LineChart, TwoPointsMakeAStraightLineInTheUpperPart)
{
    const QPainterPath path = linePath({ { 0, 0 }, { 1, 1 } }, QSizeF(100, 100));
    // A move and a line make two elements; a cubic curve would have added three.
    EXPECT_EQ(path.elementCount(), 2);
    // Screen y grows downwards: the lowest value sits at 70 and the highest at 0, so the line uses
    // the upper 70 of 100.
    EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(0, 70));
    EXPECT_EQ(QPointF(path.elementAt(1)), QPointF(100, 0));
}

// The value is taken by copy so that it lives in the coroutine's frame; a reference could outlive
// its argument.
QCoro::Task<std::optional<qint64>> answer(std::optional<qint64> value)
{
    co_return value;
}

TEST(Memory, AnAnswerThatIsNotAWholeNumberDoesNotEndThePolling)
{
    int reads = 0;
    // Declared before the monitor, like reads, because the monitor's callbacks and clock pointer
    // refer to them and they must outlive it.
    test::ManualClock clock;
    // The callbacks give the app's memory, whether the core runs, and the core's memory. The
    // core's first answer is nullopt and its second is 24.
    MemoryMonitor monitor({ []() { return qint64(1000); }, []() { return true; },
        [&reads]() { return answer(++reads == 1 ? std::nullopt : std::optional<qint64>(24)); }, &clock });
    monitor.setInterval(10);
    monitor.startPolling();
    VT_WAIT_FOR(reads == 1);
    EXPECT_EQ(clock.pendingAlarms(), 1) << "the next reading waits for its time";
    // Time moves only through advance: 9 ms is one short of the interval, and the next millisecond
    // brings the second reading.
    clock.advance(std::chrono::milliseconds(9));
    EXPECT_EQ(reads, 1);
    clock.advance(std::chrono::milliseconds(1));
    VT_WAIT_FOR(reads == 2);
    // The app's 1000 plus the core's 24.
    EXPECT_EQ(monitor.memory.value(), 1024);
    monitor.stopPolling();
    EXPECT_EQ(clock.pendingAlarms(), 0) << "no reading to come";
    clock.advance(std::chrono::seconds(10));
    EXPECT_EQ(reads, 2);
}

TEST(Memory, WithoutTheCoreOnlyTheAppCounts)
{
    bool asked = false;
    // The second callback reports no core, so the third must not be called and the total stays at
    // the app's 4096. No manual clock is passed, so the wait runs in real time.
    MemoryMonitor monitor({ []() { return qint64(4096); }, []() { return false; },
        [&asked]() {
            asked = true;
            return answer(1);
        } });
    monitor.setInterval(10);
    monitor.startPolling();
    VT_WAIT_FOR_MS((monitor.memory.value()) == (4096), 2000);
    EXPECT_FALSE(asked);
}

} // namespace

// The waiting star turns only while it can be seen: a hidden one that kept
// turning would redraw the whole window every frame while the app is idle.
TEST(MorphingStar, DrawsFramesOnlyWhileShown)
{
    // Qt needs the graphics API chosen before the scene graph starts, so this comes before the
    // scene and its window.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    test::PageScene scene;
    ASSERT_TRUE(scene.load(R"(
import QtQuick
import Vantorel.Pages.Main
Item {
    Item {
        objectName: "holder"
        MorphingStarIndicator { width: 20; height: 20 }
    }
})", u"qrc:/test/Star.qml"_qs, QSizeF(100, 100)));
    int frames = 0;
    QObject::connect(&scene.window, &QQuickWindow::afterRendering, &scene.window, [&frames] { ++frames; });
    // Several frames, not just one, show that the star keeps asking for redraws by itself.
    VT_WAIT_FOR(frames >= 3);

    // What turns it asks for a frame at each step: hidden, nothing runs.
    QQuickItem* star = nullptr;
    for (QQuickItem* item : test::itemsBelow(scene.root.get()))
        if (qobject_cast<MorphingStarIndicator*>(item))
            star = item;
    ASSERT_TRUE(star);
    const auto running = [star] {
        int count = 0;
        for (const QAbstractAnimation* animation : star->findChildren<QAbstractAnimation*>())
            count += animation->state() == QAbstractAnimation::Running;
        return count;
    };
    EXPECT_EQ(running(), 2);
    // The parent is hidden, not the star, so the star has to react to its effective visibility.
    // The check follows at once, so the animations must stop without waiting for an event.
    scene.find(u"holder"_qs)->setVisible(false);
    EXPECT_EQ(running(), 0);

    scene.find(u"holder"_qs)->setVisible(true);
    EXPECT_EQ(running(), 2);
    // Reset so that the wait counts only frames drawn after the star is shown again.
    frames = 0;
    VT_WAIT_FOR(frames >= 3);
}
