// The reorderable grid's state: hover moves, the drop, deleting and the
// stored order after leaving edit mode.
#include "WaitFor.h"
#include "DashboardFixture.h"
#include "pages/main/DashboardViewModel.h"
#include "pages/main/ReorderableGridState.h"

#include <QSignalSpy>
#include <QTest>

using namespace vantorel;
using namespace vantorel::test;

namespace {

class Reorder : public DashboardFixture {
protected:
    void SetUp() override
    {
        grid.setGridWidth(310);
        grid.setSpacing(10);
        grid.setSeedItems({ u"a"_qs, u"b"_qs, u"c"_qs });
        grid.setSeedSpans({ 4, 4, 8 });
        grid.setHeights({ 50, 50, 20 });
    }
    ReorderableGridState grid;
};

TEST_F(Reorder, HoverOverAnEarlierCardMovesTheHeldCardThere)
{
    grid.startDrag(2);
    grid.hoverNow(2);
    EXPECT_EQ(grid.currentSlot(), 2);
    grid.hoverNow(0);
    EXPECT_EQ(grid.currentSlot(), 0);
    EXPECT_EQ(grid.heldSlot(), QPointF(0, 0));
    // The cards between slid one step towards the end.
    EXPECT_EQ(grid.positions()[0].toPointF(), QPointF(0, 30));
    QSignalSpy updated(&grid, &ReorderableGridState::updated);
    grid.endDrag();
    EXPECT_TRUE(grid.dropping());
    EXPECT_EQ(grid.latestItems(), (QStringList { u"c"_qs, u"a"_qs, u"b"_qs }));
    EXPECT_EQ(updated.count(), 0);
    grid.finishDrop();
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(grid.items(), grid.latestItems());
}

TEST_F(Reorder, LaterSeedsAreNotTakenOver)
{
    grid.setSeedItems({ u"x"_qs });
    EXPECT_EQ(grid.items().size(), 3);
}

TEST_F(Reorder, DeletingTheLastCardLeavesAnEmptyList)
{
    QSignalSpy updated(&grid, &ReorderableGridState::updated);
    grid.removeItem(0);
    grid.removeItem(1);
    grid.removeItem(2);
    // Deletes within one slide are published together, once it has run.
    VT_WAIT_FOR(updated.count() == 1);
    EXPECT_TRUE(grid.items().isEmpty());
}

TEST_F(Reorder, DeletingSlidesTheOthersFirstThenPublishes)
{
    QSignalSpy updated(&grid, &ReorderableGridState::updated);
    grid.removeItem(0);
    // The slide: b moves into a's place while the list is unchanged.
    EXPECT_EQ(grid.items().size(), 3);
    EXPECT_EQ(grid.positions()[1].toPointF(), QPointF(0, 0));
    EXPECT_EQ(grid.positions()[2].toPointF(), QPointF(0, 60));
    EXPECT_EQ(updated.count(), 0);
    // No drag starts while it slides.
    grid.startDrag(1);
    EXPECT_EQ(grid.dragIndex(), -1);
    VT_WAIT_FOR(updated.count() == 1);
    EXPECT_EQ(grid.items(), (QStringList { u"b"_qs, u"c"_qs }));
    EXPECT_EQ(grid.latestItems(), grid.items());
}

TEST_F(Reorder, LeavingEditModeStoresTheOrderOnScreen)
{
    DashboardViewModel page;
    page.attach(controller);
    ReorderableGridState edit;
    edit.setSeedItems(page.shown());
    QList<int> spans;
    for (const QString& name : page.shown())
        spans.append(page.spanOf(name));
    edit.setSeedSpans(spans);
    page.setGrid(&edit);
    page.toggleEditMode();
    ASSERT_TRUE(page.editing());
    edit.startDrag(0);
    edit.hoverNow(2);
    edit.endDrag();
    page.toggleEditMode(); // waits for the drop
    EXPECT_TRUE(page.editing());
    edit.finishDrop();
    VT_WAIT_FOR(!page.editing());
    EXPECT_EQ(page.shown(), edit.items());
    EXPECT_EQ(container->appSettingProvider.value().dashboardWidgets.at(2), DashboardWidget::networkSpeed);
}

} // namespace
