/*
 * Exercises popup menus, overlay placement and toast colours without loading any QML. The menu
 * test shares one route between two menu levels: opening a submenu or going back leaves the route
 * open, while choosing an entry finishes it before the entry's action runs. The geometry checks
 * are plain calculations on window and popup sizes. The toast checks compare two styles in the
 * light theme and then switch both to dark.
 */
#include "components/OverlayGeometry.h"
#include "components/OverlayRoute.h"
#include "components/PanelToastStyle.h"
#include "components/PopupMenuLevel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;

TEST(PopupMenu, SubmenuInPlaceAndChoosingClosesFirst)
{
    OverlayRoute route(OverlayRoute::Options { OverlayRoute::Kind::Popup }, nullptr);
    PopupMenuItem copy, sort, byName, disabled;
    copy.setLabel(u"Copy"_s);
    sort.setLabel(u"Sort"_s);
    byName.setLabel(u"By name"_s);
    disabled.setLabel(u"Nothing"_s);
    // An entry with sub-items counts as enabled even without an action; the entry called Nothing
    // has neither and is therefore dimmed.
    sort.appendSubItem(&byName);
    // Starts as true, the failing value, so the check at the end also fails if the action never
    // runs.
    bool routeOpenWhenRun = true;
    int copies = 0;
    copy.setAction([&] { ++copies; });
    byName.setAction([&] { routeOpenWhenRun = !route.isFinished(); });
    EXPECT_FALSE(disabled.isEnabled());
    EXPECT_TRUE(sort.isEnabled());

    PopupMenuLevel level;
    level.setRoute(&route);
    level.setItemList({ &copy, &sort, &disabled });
    level.tap(2); // dimmed: nothing
    EXPECT_FALSE(route.isFinished());
    level.tap(1);
    EXPECT_TRUE(level.inSubmenu());
    EXPECT_EQ(level.submenuTitle(), u"Sort"_s);
    EXPECT_FALSE(route.isFinished());
    level.back();
    EXPECT_FALSE(level.inSubmenu());
    EXPECT_FALSE(route.isFinished());

    // A second level on the same route stands for the submenu's own list. Tapping in it has to
    // finish the shared route, not just this level.
    PopupMenuLevel sub;
    sub.setRoute(&route);
    sub.setItems(QVariantList { QVariant::fromValue(&byName) });
    sub.tap(0);
    EXPECT_TRUE(route.isFinished());
    EXPECT_FALSE(routeOpenWhenRun);
    EXPECT_EQ(copies, 0);
}

TEST(PopupMenu, PlacementStaysInsideTheWindow)
{
    const QSizeF window(720, 720), popup(220, 150);
    // Top-right corner at the anchor moved 48 right and 8 up.
    EXPECT_EQ(OverlayGeometry::popupPosition({ 300, 100 }, popup, window), QPointF(128, 92));
    // Near the right edge: 16 points to spare.
    EXPECT_EQ(OverlayGeometry::popupPosition({ 700, 100 }, popup, window).x(), 720 - 16 - 220);
    // The bottom edge keeps the same 16 points: 720 - 16 - 150 puts the top at 554.
    EXPECT_EQ(OverlayGeometry::popupPosition({ 300, 700 }, popup, window).y(), 720 - 16 - 150);
    // Unclamped this would be x = 10 + 48 - 220 = -162 and y = 2 - 8 = -6; both are raised to 0,
    // with no margin on these sides.
    EXPECT_EQ(OverlayGeometry::popupPosition({ 10, 2 }, popup, window), QPointF(0, 0));
    EXPECT_EQ(OverlayGeometry::dialogContentSize(720, 720), QSizeF(300, 500));
    // In a window only 30 high the content height ends at 0 and does not go negative.
    EXPECT_EQ(OverlayGeometry::dialogContentSize(200, 30), QSizeF(160, 0));
    // Half open, half of the 300 wide sheet is showing: 720 - 150 = 570.
    EXPECT_EQ(OverlayGeometry::sideSheetX(720, 300, 0.5), 570);
    EXPECT_EQ(OverlayGeometry::toastWidth(696), 500);
}

TEST(PanelToast, StylesDifferOnlyInTheirAccent)
{
    PanelToastStyle success, error;
    error.setType(PanelToastStyle::Type::Error);
    EXPECT_EQ(success.background(), error.background()); // light theme: white at 97 %
    EXPECT_EQ(success.border(), QColor::fromRgbF(0x22 / 255.f, 0xC5 / 255.f, 0x5E / 255.f, 0.2f));
    EXPECT_NE(success.iconGlyph(), error.iconGlyph());
    EXPECT_EQ(success.shadow().alphaF(), error.shadow().alphaF());
    success.setDark(true);
    error.setDark(true);
    // name() gives the colour without its alpha, so these two checks cover red, green and blue
    // alone.
    EXPECT_EQ(success.background().name(), u"#0f2d1a"_s);
    EXPECT_EQ(error.background().name(), u"#2d1515"_s);
    // QColor keeps alpha as an integer, so 0.35 does not come back exactly and needs a tolerance.
    EXPECT_NEAR(error.border().alphaF(), 0.35, 0.01);
    EXPECT_EQ(error.accent().name(), u"#ef4444"_s);
}
