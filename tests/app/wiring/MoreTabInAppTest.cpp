// The More tab in the whole app, signed in, with the account stand-in (its
// own process) found by discovery: the tab's silent update check opens the
// shell's update dialog, and real clicks lead from the tab to About,
// Preferences and the advanced configuration.
#include "../AccountServerProcess.h"
#include "../AppHostFixture.h"
#include "../OnScreen.h"
#include "AwaitTask.h"
#include "ItemTree.h"
#include "PageHarness.h"
#include "WaitFor.h"

#include "account/ApiHelper.h"
#include "app/ExitSequence.h"
#include "common/Debouncer.h"
#include "components/OverlayStack.h"
#include "store/AppController.h"
#include "store/ProviderContainer.h"

#include <QDir>
#include <QImage>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;

namespace {

class MoreInApp : public AppHostFixture {
protected:
    void SetUp() override
    {
        AppHostFixture::SetUp();
        m_server.start();
        m_baseUrl = m_server.baseUrl();
    }
    void TearDown() override
    {
        AppHostFixture::TearDown();
        m_server.stop();
        ApiHelper::setBaseURL({});
    }
    void control(const QByteArray& command) { m_server.control(command); }
    QQuickItem* root() const { return m_app->rootItem(); }
    static OverlayStack* overlays() { return OverlayStack::app(); }
    QQuickItem* topContent() const
    {
        OverlayStack* stack = overlays();
        return stack && stack->top() ? stack->top()->content() : nullptr;
    }
    // The item of that name shown on the top overlay, else in the window.
    QQuickItem* item(const QString& name) const
    {
        if (QQuickItem* top = topContent())
            return onScreenItem(top, name);
        return onScreenItem(root(), name);
    }
    void click(const QString& name)
    {
        QQuickItem* target = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (target = item(name)) != nullptr; }, 5000)) << name.toStdString();
        ASSERT_TRUE(clickAtRest(m_window.get(), target));
    }
    int navigatorDepth() const
    {
        QQuickItem* navigator = findItem(root(), u"rootNavigator"_s);
        return navigator ? navigator->property("depth").toInt() : 0;
    }
    // The page on top of the root navigator has slid in.
    void settle()
    {
        QQuickItem* navigator = findItem(root(), u"rootNavigator"_s);
        ASSERT_TRUE(navigator);
        EXPECT_TRUE(QTest::qWaitFor([navigator] { return !navigator->property("busy").toBool(); }, 3000));
    }

    AccountServerProcess m_server;
    QString m_baseUrl;
};

TEST_F(MoreInApp, TheMoreTabChecksForUpdatesAndLeadsToItsPages)
{
    if (Debouncer::instance().isExiting() || AppController::instance().isAttached())
        GTEST_SKIP() << "an earlier test in this process ran a start-up; run this test alone";
    control(R"({"command":"update","answer":{"status":1,"msg":"Version 9 is out","link":"https://dl.example.com"}})");
    startApp([this](AppRuntimeOptions& options) {
        options.coreExecutablePath = QStringLiteral(VANTOREL_BIN_DIR "/QlxCore");
        options.discoverySources = { m_baseUrl + u"/manifest"_s };
    });
    ASSERT_TRUE(m_app->isStartupDone()) << qPrintable(m_app->initError());
    if (!m_window->isVisible())
        m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    ProviderContainer& c = *m_app->container();
    c.authTokenProvider.set(u"token"_s);
    VT_WAIT_FOR_MS(findItem(root(), u"HomeShell"_s) != nullptr, 10000);

    // The tab's first frame starts the silent check: the update dialog.
    click(u"navButton:more"_s);
    VT_WAIT_FOR(findItem(root(), u"PanelMorePage"_s) != nullptr);
    EXPECT_EQ(c.currentPageLabelProvider.value(), PageLabel::more);
    VT_WAIT_FOR_MS(topContent() && topContent()->objectName() == u"UpdateDialog"_s, 10000);
    EXPECT_EQ(findItem(topContent(), u"updateMessage"_s)->property("text").toString(), u"Version 9 is out"_s);
    ASSERT_TRUE(waitUntilAtRest(topContent())) << "the dialog has come in";
    const QString shots = QStringLiteral(VANTOREL_BINARY_DIR) + u"/screenshots"_s;
    QDir().mkpath(shots);
    EXPECT_TRUE(m_window->grabWindow().save(QDir(shots).filePath(u"panel-more-in-app-update.png"_s)));
    click(u"laterButton"_s);
    VT_WAIT_FOR(topContent() == nullptr);

    // About, pushed on the root navigator, and back by its arrow.
    const int depth = navigatorDepth();
    click(u"aboutTile"_s);
    VT_WAIT_FOR(navigatorDepth() == depth + 1);
    VT_WAIT_FOR(findItem(root(), u"PanelAboutPage"_s) != nullptr);
    settle();
    click(u"backButton"_s);
    VT_WAIT_FOR(navigatorDepth() == depth);
    settle();

    // Preferences, pushed the same way: a chip stores its colour.
    click(u"preferencesTile"_s);
    VT_WAIT_FOR(findItem(root(), u"PanelPreferencesPage"_s) != nullptr);
    settle();
    click(u"chip_Rose"_s);
    EXPECT_EQ(c.themeSettingProvider.value().primaryColor, std::optional<qint64>(0xFFE11D48));
    click(u"backButton"_s);
    VT_WAIT_FOR(navigatorDepth() == depth);
    settle();

    // The advanced configuration opens as the settings pages do.
    click(u"advancedConfigTile"_s);
    VT_WAIT_FOR(topContent() && topContent()->objectName() == u"PanelAdvancedConfigPage"_s);
    ASSERT_TRUE(waitUntilAtRest(topContent())) << "the page has come in";
    overlays()->back();
    VT_WAIT_FOR(topContent() == nullptr);

    waitForTask(m_app->exitSequence().handleExit());
}

} // namespace
