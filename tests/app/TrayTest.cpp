/*
 * Checks the tray texts and drives the tray controller with a fake icon that stores what it is
 * given. The controller reads its state and speeds through callbacks, so a test sets the fixture's
 * fields first and then runs updateTray. The app's actions and the icon's own pop-up are logged in
 * one event list, which lets the tests check their order as well as their number.
 */
#include "FakeTrayIcon.h"
#include "TempHome.h"
#include "AwaitTask.h"
#include "app/platform/TrayController.h"
#include "app/platform/TrayText.h"
#include "common/DebugLogFile.h"
#include "store/state/StateProvider.h"

#include <QCoroFuture>
#include <QFile>
#include <QPromise>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace vantorel;
using namespace vantorel::test;

namespace {

// Upload first, download second; the tray text puts them on two lines in that order.
Traffic traffic(qint64 up, qint64 down)
{
    return Traffic { Number(up), Number(down) };
}

struct TrayFixture {
    // The callbacks capture the fixture itself and read its fields when called, so later changes
    // to state and speed are seen. For the same reason a fixture must stay where it was built and
    // not be copied or moved.
    explicit TrayFixture(bool hasTitle)
        : icon(hasTitle)
        , controller(
              icon, [this] { return state; }, [this] { return speed; },
              TrayActions {
                  [this] { icon.events.append(QStringLiteral("show")); },
                  [this] { icon.events.append(QStringLiteral("front")); },
                  [this] { icon.events.append(QStringLiteral("exit")); },
                  [this] { icon.events.append(QStringLiteral("resumeAndSchedulePause")); },
              })
    {
    }
    // Members are built in the order of declaration. The controller takes the icon in its
    // constructor, so the icon has to stay above it.
    FakeTrayIcon icon;
    TrayState state;
    Traffic speed;
    TrayController controller;
};

} // namespace

TEST(TrayTextTest, SpeedsInWholeUnits)
{
    struct Case {
        double bytes;
        const char* text;
    };
    // Each unit starts at exactly 1024 of the one before, and values are rounded to whole numbers:
    // 1536 / 1024 = 1.5 gives "2 KB". TB is the largest unit, so the last case stays at "1024 TB"
    // instead of moving on.
    const Case cases[] = {
        { 0, "0 B" },
        { 1023, "1023 B" },
        { 1024, "1 KB" },
        { 1536, "2 KB" },
        { 1048576, "1 MB" },
        { 1024.0 * 1024 * 1024 * 1024, "1 TB" },
        { 1024.0 * 1024 * 1024 * 1024 * 1024, "1024 TB" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(wholeTrafficText(c.bytes), QString::fromUtf8(c.text)) << c.bytes;
    EXPECT_EQ(trayTrafficText(traffic(0, 1048576)), QStringLiteral("0 B/s \n 1 MB/s"));
}

TEST(TrayControllerTest, BuildsIconToolTipAndTheShowAndExitMenu)
{
    TrayFixture tray(true);
    waitForTask(tray.controller.updateTray());
    EXPECT_EQ(tray.icon.icon, QStringLiteral("assets/images/icon/status_1.png"));
    EXPECT_TRUE(tray.icon.templateIcon);
    EXPECT_EQ(tray.icon.toolTip, QStringLiteral("Vantorel"));
    // Stops the test before the index accesses below if the menu has another size.
    ASSERT_EQ(tray.icon.menu.size(), 3);
    EXPECT_EQ(tray.icon.menu[0].label, QStringLiteral("Show"));
    EXPECT_EQ(tray.icon.menu[0].kind, TrayMenuItem::Kind::normal);
    EXPECT_EQ(tray.icon.menu[1].kind, TrayMenuItem::Kind::separator);
    EXPECT_TRUE(tray.icon.menu[1].disabled);
    EXPECT_EQ(tray.icon.menu[2].label, QStringLiteral("Exit"));
    // The icon can show a title, but the state does not ask for one by default.
    EXPECT_EQ(tray.icon.title, QString());
}

TEST(TrayControllerTest, TheSpeedTitleOrTheToolTipWhereThereIsNoTitle)
{
    // With a title, the speeds go there and the tool tip keeps the bare name. Without one, they
    // are added to the tool tip under the name.
    for (const bool hasTitle : { true, false }) {
        TrayFixture tray(hasTitle);
        tray.state.showTrayTitle = true;
        tray.speed = traffic(1536, 0);
        waitForTask(tray.controller.updateTray());
        const QString speeds = QStringLiteral("2 KB/s \n 0 B/s");
        if (hasTitle) {
            EXPECT_EQ(tray.icon.title, speeds);
            EXPECT_EQ(tray.icon.toolTip, QStringLiteral("Vantorel"));
        } else {
            EXPECT_EQ(tray.icon.toolTip, QString(QStringLiteral("Vantorel\n") + speeds));
        }
        // This call gets the flag and the speeds as arguments. With false, the 5 and 5 are not
        // shown, and whichever place held the speeds returns to its plain text.
        tray.controller.updateTrayTitle(false, traffic(5, 5));
        EXPECT_EQ(hasTitle ? tray.icon.title : tray.icon.toolTip, hasTitle ? QString() : QStringLiteral("Vantorel"));
    }
}

TEST(TrayControllerTest, ClicksAndMenuEntries)
{
    TrayFixture tray(true);
    waitForTask(tray.controller.updateTray());
    // Kept from the first menu, to be clicked after a second one has replaced it.
    const int staleExit = tray.icon.idOf(QStringLiteral("Exit"));

    tray.icon.click(TrayEvent::leftButtonDown);
    tray.icon.click(TrayEvent::leftButtonUp);
    tray.icon.click(TrayEvent::rightButtonDown);
    tray.icon.click(TrayEvent::rightButtonUp);
    // Two full clicks leave exactly three entries. Reacting to both the press and the release
    // would list one of them twice.
    EXPECT_EQ(
        tray.icon.events, (QStringList { QStringLiteral("show"), QStringLiteral("front"), QStringLiteral("popUp") }));

    // The menu is replaced: an id of the old one is no entry any more.
    waitForTask(tray.controller.updateTray());
    tray.icon.events.clear();
    tray.icon.click(TrayEvent::menuItemClicked, staleExit);
    // The separator has an id too, but choosing it does nothing.
    tray.icon.click(TrayEvent::menuItemClicked, tray.icon.menu[1].id);
    EXPECT_TRUE(tray.icon.events.isEmpty());

    tray.icon.click(TrayEvent::menuItemClicked, tray.icon.idOf(QStringLiteral("Show")));
    tray.icon.click(TrayEvent::menuItemClicked, tray.icon.idOf(QStringLiteral("Exit")));
    // Each menu choice runs its own action first and resumeAndSchedulePause after it, even for
    // Exit.
    EXPECT_EQ(tray.icon.events,
        (QStringList { QStringLiteral("show"), QStringLiteral("resumeAndSchedulePause"), QStringLiteral("exit"),
            QStringLiteral("resumeAndSchedulePause") }));

    tray.controller.destroy();
    EXPECT_TRUE(tray.icon.destroyed);
}
