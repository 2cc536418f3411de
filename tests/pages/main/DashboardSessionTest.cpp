// The dashboard over the whole app with the stand-in core: pressing start
// with a profile runs a session whose run time and speed reach the page; a
// screenshot of it is written to the build folder for review.
#include "../../app/AppHostFixture.h"
#include "AwaitTask.h"
#include "DashboardViewHarness.h"
#include "WaitFor.h"

#include "app/ExitSequence.h"
#include "app/wiring/AppServices.h"
#include "common/Debouncer.h"
#include "profiles/ProfileFiles.h"
#include "profiles/ProfileList.h"
#include "profiles/ProfileOperations.h"
#include "store/AppController.h"
#include "store/ProviderContainer.h"
#include "store/SecureStore.h"

#include <QDir>
#include <QImage>
#include <QSignalSpy>

#include <memory>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;

namespace {

class DashboardSession : public AppHostFixture { };

TEST_F(DashboardSession, StartRunsASessionAndTheDashboardShowsIt)
{
    // The app controller binds once per process; ctest runs each test alone.
    if (Debouncer::instance().isExiting() || AppController::instance().isAttached())
        GTEST_SKIP() << "an earlier test in this process ran a start-up; run this test alone";
    startApp(useStandInCore);
    ASSERT_TRUE(m_app->isStartupDone()) << qPrintable(m_app->initError());
    ProviderContainer& c = *m_app->container();
    AppServices* services = m_app->services();
    ASSERT_NE(services, nullptr);

    const QByteArray yaml = QByteArrayLiteral("proxies:\n"
                                              "  - {name: relay-1, type: socks5, server: 127.0.0.1, port: 1080}\n"
                                              "proxy-groups:\n"
                                              "  - {name: Out, type: select, proxies: [relay-1, DIRECT]}\n"
                                              "rules:\n"
                                              "  - MATCH,DIRECT\n");
    Profile saved = waitForTask(services->profileFiles().saveProfileContent(newProfile(u"Generated"_s), yaml));
    services->profileOperations().addProfileAndSelect(saved);

    c.viewSizeProvider.set(ViewSize { 720, 720 });
    c.sideWidthProvider.set(0);
    c.localIpProvider.set(u"192.168.1.20"_s);
    MainPageServices pageServices;
    pageServices.controller = &AppController::instance();
    auto view = std::make_unique<DashboardView>(pageServices);
    ASSERT_TRUE(view->page);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view->window));

    QQuickItem* start = view->item(u"startButton"_s);
    ASSERT_TRUE(start && start->isVisible());
    DashboardView::click(start);
    VT_WAIT_FOR_MS(c.isStartProvider.value(), 20000);
    VT_WAIT_FOR_MS(c.runTimeProvider.value().value_or(0) >= 2000 && c.trafficsProvider.value().size() >= 2, 10000);
    QQuickItem* runTime = view->item(u"runTime"_s);
    ASSERT_TRUE(runTime);
    EXPECT_NE(runTime->property("text").toString(), u"00:00:00"_s);
    // The run time has slid out beside the icon.
    VT_WAIT_FOR(view->item(u"runTimeBox"_s)->width() > 40);
    VT_WAIT_FOR(start->property("phase").toDouble() == 1.0);

    const QImage image = view->window.grabWindow();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(QDir(QStringLiteral(VANTOREL_BIN_DIR)).filePath(u"../dashboard-session.png"_s)));

    // And in edit mode, with the delete buttons and the core status gone.
    DashboardView::click(view->item(u"editButton"_s));
    VT_WAIT_FOR(view->item(u"edit-networkSpeed"_s) != nullptr);
    ASSERT_TRUE(waitUntilSettled(view->item(u"edit-networkSpeed"_s)));
    const QImage editing = view->window.grabWindow();
    EXPECT_TRUE(editing.save(QDir(QStringLiteral(VANTOREL_BIN_DIR)).filePath(u"../dashboard-session-edit.png"_s)));

    view.reset();
    waitForTask(m_app->exitSequence().handleExit());
}

} // namespace
