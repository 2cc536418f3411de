#include "pages/main/proxies/ProxiesLayoutMath.h"

#include <gtest/gtest.h>

namespace vantorel::proxies {
namespace {

Group groupOf(const QString& name, int proxies)
{
    Group group;
    group.name = name;
    for (int i = 0; i < proxies; ++i)
        group.all.append(Proxy {name + u'-' + QString::number(i), QStringLiteral("Shadowsocks"), std::nullopt});
    return group;
}

TEST(ProxiesLayoutMath, HeightsFollowTheMeasuredText)
{
    const TextHeights heights {22, 20, 16, 14};
    EXPECT_DOUBLE_EQ(groupHeaderHeight(heights), 22 + 20 + 4 + 20 + 2);
    const double base = 2 * 20 + 16 + 16 + 8 + 4;
    EXPECT_DOUBLE_EQ(cardHeight(ProxyCardType::expand, heights), base + 14 + 6);
    EXPECT_DOUBLE_EQ(cardHeight(ProxyCardType::shrink, heights), base);
    EXPECT_DOUBLE_EQ(cardHeight(ProxyCardType::min, heights), base - 20);
}

// Header offsets for a table of group sizes, unfold states and columns: each
// folded group takes header + 8, an unfolded one adds its rows, 8 between
// rows and 8 after the last.
TEST(ProxiesLayoutMath, HeaderOffsetsForGroupSizes)
{
    struct Case {
        QList<int> sizes;
        QSet<QString> unfolded;
        int columns;
        QList<double> offsets;
        double extent;
    };
    const double h = 60;
    const double c = 80;
    const QList<Case> cases = {
        {{3}, {}, 2, {0}, h + 8},
        {{3, 5}, {}, 2, {0, h + 8}, 2 * (h + 8)},
        // 3 proxies in 2 columns: two rows.
        {{3, 5}, {QStringLiteral("g0")}, 2, {0, h + 8 + c + 8 + c + 8}, h + 8 + c + 8 + c + 8 + h + 8},
        // Exactly one full row.
        {{4, 1}, {QStringLiteral("g0")}, 4, {0, h + 8 + c + 8}, h + 8 + c + 8 + h + 8},
        // 5 proxies in 2 columns: three rows, the last short.
        {{5}, {QStringLiteral("g0")}, 2, {0}, h + 8 + 3 * c + 2 * 8 + 8},
        {{1, 1, 1}, {QStringLiteral("g1")}, 3, {0, h + 8, 2 * (h + 8) + c + 8}, 3 * (h + 8) + c + 8},
    };
    for (const Case& test : cases) {
        QList<Group> groups;
        for (int i = 0; i < test.sizes.size(); ++i)
            groups.append(groupOf(u"g" + QString::number(i), test.sizes.at(i)));
        const ListLayout layout = buildListLayout(groups, test.unfolded, test.columns, h, c);
        EXPECT_EQ(layout.headerOffsets, test.offsets) << test.sizes.size();
        EXPECT_DOUBLE_EQ(layout.extent, test.extent);
        // Every item starts where the previous ends.
        double offset = 0;
        for (const ListItem& item : layout.items) {
            EXPECT_DOUBLE_EQ(item.offset, offset);
            offset += item.height;
        }
    }
}

TEST(ProxiesLayoutMath, ShortLastRowHoldsTheRest)
{
    const ListLayout layout = buildListLayout({groupOf(QStringLiteral("g"), 5)}, {QStringLiteral("g")}, 2, 60, 80);
    QList<int> counts;
    for (const ListItem& item : layout.items)
        if (item.kind == ListItem::Kind::row)
            counts.append(item.count);
    EXPECT_EQ(counts, (QList<int> {2, 2, 1}));
}

TEST(ProxiesLayoutMath, FindHeaderIndex)
{
    const QList<double> offsets {10, 100, 250};
    EXPECT_EQ(findHeaderIndex({}, 50), -1);
    EXPECT_EQ(findHeaderIndex(offsets, 0), -1);
    EXPECT_EQ(findHeaderIndex(offsets, 10), 0);
    EXPECT_EQ(findHeaderIndex(offsets, 99.9), 0);
    EXPECT_EQ(findHeaderIndex(offsets, 100), 1);
    EXPECT_EQ(findHeaderIndex(offsets, 249), 1);
    EXPECT_EQ(findHeaderIndex(offsets, 250), 2);
    EXPECT_EQ(findHeaderIndex(offsets, 9000), 2);
}

TEST(ProxiesLayoutMath, StickyHeaderIsPushedUpByTheNextHeader)
{
    const double h = 60;
    // Second header at 300: pushing starts at 300 - 60 - 8 = 232.
    const QList<double> offsets {0, 300};
    struct Case {
        double pixels;
        qint64 index;
        double offset;
    };
    for (const Case& test : QList<Case> {{0, 0, 0}, {100, 0, 0}, {232, 0, 0}, {250, 0, 18}, {299, 0, 67},
             {300, 1, 0}, {500, 1, 0}}) {
        const auto state = stickyHeaderState(offsets, test.pixels, h);
        EXPECT_EQ(state.currentIndex, test.index) << test.pixels;
        EXPECT_DOUBLE_EQ(state.offset, test.offset) << test.pixels;
    }
    // One group: the header never moves.
    for (double pixels : {0.0, 50.0, 5000.0})
        EXPECT_DOUBLE_EQ(stickyHeaderState({0}, pixels, h).offset, 0);
    EXPECT_EQ(stickyHeaderState({}, 10, h).currentIndex, -1);
}

TEST(ProxiesLayoutMath, FoldBringsTheHeaderIntoView)
{
    const double h = 60;
    // In view: no move.
    EXPECT_DOUBLE_EQ(foldScrollTarget(100, h, 50, 400, 1000), 50);
    // Above the top, fully: jump to the header.
    EXPECT_DOUBLE_EQ(foldScrollTarget(100, h, 500, 400, 1000), 100);
    // Below the bottom: its bottom at the viewport's bottom with 24 to spare.
    EXPECT_DOUBLE_EQ(foldScrollTarget(700, h, 0, 400, 1000), 700 + 60 - 400 + 24);
    // Partly above the top: closer to the top edge, so the header's offset.
    EXPECT_DOUBLE_EQ(foldScrollTarget(80, h, 100, 400, 1000), 80);
    // Clamped to the scroll range; a list that cannot scroll stays at 0.
    EXPECT_DOUBLE_EQ(foldScrollTarget(990, h, 0, 400, 600), 600);
    EXPECT_DOUBLE_EQ(foldScrollTarget(300, h, 0, 100, 0), 0);
}

// The first row gives 0 (not -8): a selection in the first row of a grid that
// scrolls goes to 16.
TEST(ProxiesLayoutMath, LocateClampsTheFirstRow)
{
    EXPECT_DOUBLE_EQ(locateRowOffset(-1, 3, 80), 0);
    EXPECT_DOUBLE_EQ(locateRowOffset(0, 3, 80), 0);
    EXPECT_DOUBLE_EQ(locateRowOffset(2, 3, 80), 0);
    EXPECT_DOUBLE_EQ(locateRowOffset(3, 3, 80), 80);
    EXPECT_DOUBLE_EQ(locateRowOffset(7, 3, 80), 2 * 80 + 8);
    EXPECT_DOUBLE_EQ(tabLocateTarget(0, 500), 16);
    EXPECT_DOUBLE_EQ(tabLocateTarget(168, 100), 100);
    EXPECT_DOUBLE_EQ(tabLocateTarget(168, 0), -1);
    EXPECT_DOUBLE_EQ(listLocateTarget(300, 168, 10000), 300 + 8 + 168);
    EXPECT_DOUBLE_EQ(listLocateTarget(300, 168, 400), 400);
}

} // namespace
} // namespace vantorel::proxies
