// The two placement passes of the card grids over a table of spans and widths.
#include "pages/main/CardGridLayout.h"
#include "pages/main/DashboardCatalogue.h"

#include <gtest/gtest.h>

using namespace vantorel;

namespace {

// One row of the table: spans and heights run in parallel, one entry per child, and positions
// lists the expected top-left corners in the same order.
struct GridCase {
    const char* name;
    QList<int> spans;
    QList<double> heights;
    // Width and columns are chosen together: 310 with 8 columns and 470 with 12 both give a stride
    // of 40, since (470 + 10) / 12 = 40.
    double width;
    int columns;
    QList<QPointF> positions;
    // The bottom of the lowest-reaching child, without trailing spacing. When the lower half fills
    // first, the third child ends at 60 + 10 = 70 but the first at 80, so the height is 80.
    double height;
};

class CardGridLayoutTable : public ::testing::TestWithParam<GridCase> { };

TEST_P(CardGridLayoutTable, PlacesEachChildAtTheLowestRunWideEnough)
{
    const GridCase& c = GetParam();
    const CardGridPlacement placement = layoutCardGrid(c.spans, c.heights, c.width, c.columns, 10, 10);
    EXPECT_EQ(placement.positions, c.positions) << c.name;
    EXPECT_DOUBLE_EQ(placement.height, c.height) << c.name;
}

// Stride of 8 columns over 310 with spacing 10: (310 + 10) / 8 = 40.
INSTANTIATE_TEST_SUITE_P(Spans, CardGridLayoutTable,
    ::testing::Values(GridCase { "empty grid is 0 high", {}, {}, 310, 8, {}, 0 },
        GridCase { "one span-1 child at the origin", { 1 }, { 50 }, 310, 8, { { 0, 0 } }, 50 },
        GridCase { "span above the column count spans all", { 20 }, { 30 }, 310, 8, { { 0, 0 } }, 30 },
        GridCase { "two halves side by side, then full width below", { 4, 4, 8 }, { 50, 80, 20 }, 310, 8,
            { { 0, 0 }, { 160, 0 }, { 0, 90 } }, 110 },
        GridCase { "the lower half fills first", { 4, 4, 4 }, { 80, 50, 10 }, 310, 8,
            { { 0, 0 }, { 160, 0 }, { 160, 60 } }, 80 },
        GridCase { "heights within the tolerance count as level", { 4, 4, 8 }, { 50, 50.5, 10 }, 310, 8,
            { { 0, 0 }, { 160, 0 }, { 0, 60 } }, 70 },
        GridCase { "twelve columns", { 4, 4, 4, 8 }, { 10, 20, 30, 5 }, 470, 12,
            { { 0, 0 }, { 160, 0 }, { 320, 0 }, { 0, 30 } }, 35 }),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// A child is span * 40 - 10 wide, because the last gap is not part of it: 4 gives 150, 8 gives 310
// and 2 gives 70.
TEST(CardGridLayout, ChildWidthsFollowTheirSpans)
{
    const CardGridPlacement placement = layoutCardGrid({ 4, 8, 2 }, { 1, 1, 1 }, 310, 8, 10, 10);
    EXPECT_EQ(placement.widths, (QList<double> { 150, 310, 70 }));
}

TEST(CardGridLayout, SkylineMatchesTheColumnPassForColumnSizedItems)
{
    const QList<int> spans { 4, 4, 8, 4 };
    const QList<double> heights { 80, 50, 20, 30 };
    const CardGridPlacement plain = layoutCardGrid(spans, heights, 310, 8, 10, 10);
    QList<QSizeF> sizes;
    for (qsizetype i = 0; i < spans.size(); ++i)
        sizes.append(QSizeF(plain.widths[i], heights[i]));
    // The skyline gets 320 instead of 310 because each item claims its trailing gap too: two items
    // of 150 take 160 each and just fit. Both passes must agree, here on (0, 0), (160, 0), (0, 90)
    // and (0, 120).
    EXPECT_EQ(layoutSkyline(sizes, QSizeF(320, 0), 10, 10), plain.positions);
}

TEST(CardGridLayout, SkylineMovedOrderPlacesTheHeldCardFirst)
{
    // The full-width card comes first and ends at 20, so the two halves start below it at 20 + 10
    // = 30.
    const QList<QPointF> positions = layoutSkyline({ { 310, 20 }, { 150, 50 }, { 150, 50 } }, QSizeF(320, 0), 10, 10);
    EXPECT_EQ(positions, (QList<QPointF> { { 0, 0 }, { 0, 30 }, { 160, 30 } }));
}

// Four columns per started 280 points, with a minimum of 8: 560 gives 2 * 4 = 8, 561 starts a
// third step and gives 12, and 1121 gives 5 * 4 = 20.
TEST(DashboardCatalogue, ColumnsGrowByFourPer280Points)
{
    for (auto [width, columns] : { std::pair { 0.0, 8 }, { 560.0, 8 }, { 561.0, 12 }, { 1121.0, 20 } })
        EXPECT_EQ(dashboardColumns(width), columns) << width;
}

TEST(DashboardCatalogue, ValuesNotOfferedHereAreNeitherShownNorAddable)
{
    const QList<DashboardWidget> shown
        = shownDashboardWidgets({ DashboardWidget::vpnButton, DashboardWidget::memoryInfo });
    EXPECT_EQ(shown, QList<DashboardWidget> { DashboardWidget::memoryInfo });
    // Two different reasons: vpnButton is not offered here at all, while memoryInfo is left out
    // because it is already shown.
    EXPECT_FALSE(addableDashboardWidgets(shown).contains(DashboardWidget::vpnButton));
    EXPECT_FALSE(addableDashboardWidgets(shown).contains(DashboardWidget::memoryInfo));
}

// Gaps lie only between rows: 2 * 80 + 14 = 174. Zero rows must give 0, not the -14 that the bare
// formula would yield.
TEST(DashboardCatalogue, CardHeightCountsTheGapBetweenRows)
{
    EXPECT_DOUBLE_EQ(dashboardCardHeight(2, 80, 14), 174);
    EXPECT_DOUBLE_EQ(dashboardCardHeight(1, 80, 14), 80);
    EXPECT_DOUBLE_EQ(dashboardCardHeight(0, 80, 14), 0);
}

} // namespace
