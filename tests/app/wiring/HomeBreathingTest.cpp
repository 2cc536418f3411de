// The Home page's rings breathe without end while the window is on screen,
// and stop with the render pause once the window is minimised or hidden to
// the tray; they breathe again when it comes back.
#include "../FakeTrayIcon.h"
#include "../SignedInAppFixture.h"
#include "ItemTree.h"
#include "WaitFor.h"

#include "common/Debouncer.h"
#include "components/OverlayStack.h"
#include "store/AppController.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;

namespace {

class HomeBreathing : public test::SignedInAppFixture {
protected:
    static QObject* breathingOf(QQuickItem* page) { return page->findChild<QObject*>(u"breathing"_s); }
    static bool moves(QQuickItem* page)
    {
        const double from = page->property("pulse").toDouble();
        return QTest::qWaitFor([&] { return page->property("pulse").toDouble() != from; }, 2000);
    }
};

TEST_F(HomeBreathing, StopsWhileTheWindowIsMinimisedOrHidden)
{
    if (Debouncer::instance().isExiting() || AppController::instance().isAttached())
        GTEST_SKIP() << "an earlier test in this process ran a start-up; run this test alone";
    start([](AppRuntimeOptions& options) { options.makeTrayIcon = [] { return std::make_unique<test::FakeTrayIcon>(); }; });
    signIn();
    closeToasts();
    clickShown(u"gotItButton"_s);
    VT_WAIT_FOR(OverlayStack::app()->count() == 0);
    QQuickItem* page = nullptr;
    VT_WAIT_FOR((page = shown(u"PanelHomePage"_s)) != nullptr);
    QObject* breathing = breathingOf(page);
    ASSERT_TRUE(breathing);
    EXPECT_TRUE(breathing->property("running").toBool());
    EXPECT_TRUE(moves(page));

    m_window->showMinimized();
    VT_WAIT_FOR_MS(!breathing->property("running").toBool(), 10000) << "the render pause stops it";
    EXPECT_FALSE(page->isVisible());
    m_window->showNormal();
    VT_WAIT_FOR(breathing->property("running").toBool());
    EXPECT_TRUE(moves(page));

    // The close button with minimise-on-exit: the window goes to the tray.
    m_window->close();
    VT_WAIT_FOR(!m_window->isVisible());
    VT_WAIT_FOR_MS(!breathing->property("running").toBool(), 10000) << "the render pause stops it";
}

} // namespace
