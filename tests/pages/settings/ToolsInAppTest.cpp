// The tools page over the whole app with the stand-in core: the shell switches
// to it, and real clicks open each settings entry and the pages below the
// advanced configuration; toggles of options the running core takes are
// merged into one configuration update, while the User-Agent sends none.
#include "../../app/AppHostFixture.h"
#include "AwaitTask.h"
#include "ItemTree.h"
#include "PageHarness.h"
#include "WaitFor.h"

#include "app/ExitSequence.h"
#include "app/wiring/AppServices.h"
#include "common/Debouncer.h"
#include "components/OptionsDialogModel.h"
#include "components/OverlayStack.h"
#include "core/ConfigUpdateQueue.h"
#include "core/CoreConnection.h"
#include "shell/HomeShellModel.h"
#include "store/AppController.h"
#include "store/ProviderContainer.h"

#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QSignalSpy>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;

namespace {

class ToolsInApp : public AppHostFixture {
protected:
    QQuickItem* root() const { return m_app->rootItem(); }
    static OverlayStack* overlays() { return OverlayStack::app(); }

    // The item of that name on the top route, else in the shell.
    QQuickItem* item(const QString& name) const
    {
        OverlayStack* stack = overlays();
        if (stack && stack->top())
            return findItem(stack->top()->content(), name);
        return findItem(root(), name);
    }
    QString topPage() const
    {
        OverlayStack* stack = overlays();
        QQuickItem* content = stack && stack->top() ? stack->top()->content() : nullptr;
        return content ? content->objectName() : QString();
    }
    QString topClass() const
    {
        OverlayStack* stack = overlays();
        QQuickItem* content = stack && stack->top() ? stack->top()->content() : nullptr;
        return content ? QString::fromLatin1(content->metaObject()->className()) : QString();
    }
    int depth() const { return overlays() ? int(overlays()->count()) : 0; }

    // A real click once the item shows and stands still, its route come in.
    void click(const QString& name)
    {
        QQuickItem* target = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (target = item(name)) && target->isVisible(); }, 5000))
            << name.toStdString();
        if (OverlayRoute* top = overlays() ? overlays()->top() : nullptr) {
            ASSERT_TRUE(waitUntilEntered(top)) << name.toStdString();
        }
        scrollIntoView(target);
        ASSERT_TRUE(waitUntilSettled(target)) << name.toStdString();
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centre.toPoint());
    }
    // Waits until the page on top has slid in.
    void settle()
    {
        QQuickItem* page = overlays()->top() ? overlays()->top()->content() : nullptr;
        ASSERT_TRUE(page);
        EXPECT_TRUE(QTest::qWaitFor([page] { return page->mapToScene(QPointF(0, 0)).x() == 0; }, 3000));
    }
    // Opens the entry, checks the page on top and goes back by its arrow.
    void openAndLeave(const QString& entry, const QString& page)
    {
        SCOPED_TRACE(entry.toStdString());
        const int before = depth();
        click(entry);
        VT_WAIT_FOR(depth() == before + 1);
        EXPECT_EQ(topPage(), page);
        settle();
        click(u"backButton"_s);
        VT_WAIT_FOR(depth() == before);
    }
    int configUpdatesSince(const QDateTime& mark) const
    {
        int count = 0;
        for (const auto& action : m_app->coreConnection()->recentActions())
            count += action.method == u"updateConfig"_s && action.sentAt >= mark;
        return count;
    }
};

TEST_F(ToolsInApp, TheShellsToolsPageOpensEverySettingsPage)
{
    // The app controller binds once per process; ctest runs each test alone.
    if (Debouncer::instance().isExiting() || AppController::instance().isAttached())
        GTEST_SKIP() << "an earlier test in this process ran a start-up; run this test alone";
    startApp(useStandInCore);
    ASSERT_TRUE(m_app->isStartupDone()) << qPrintable(m_app->initError());
    ProviderContainer& c = *m_app->container();
    VT_WAIT_FOR_MS(c.coreStatusProvider.value() == CoreStatus::connected, 20000);
    if (!m_window->isVisible())
        m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));

    c.authTokenProvider.set(u"token"_s);
    QQuickItem* home = nullptr;
    VT_WAIT_FOR_MS((home = findItem(root(), u"HomeShell"_s)) != nullptr, 10000);
    auto* shell = qvariant_cast<HomeShellModel*>(home->property("model"));
    ASSERT_TRUE(shell);
    // The desktop bar has no tools tab: the shell is switched to it by hand.
    shell->showPageWithoutButton(u"tools"_s);
    VT_WAIT_FOR(findItem(root(), u"ToolsPage"_s) != nullptr);
    EXPECT_EQ(c.currentPageLabelProvider.value(), PageLabel::tools);
    EXPECT_TRUE(findItem(root(), u"requestsCard"_s));
    ASSERT_TRUE(waitUntilSettled(findItem(root(), u"ToolsPage"_s)));
    const QImage image = m_window->grabWindow();
    EXPECT_TRUE(image.save(QDir(QStringLiteral(VANTOREL_BIN_DIR)).filePath(u"../screenshots/tools-in-app.png"_s)));

    openAndLeave(u"basicConfigEntry"_s, u"BasicConfigPage"_s);
    openAndLeave(u"applicationEntry"_s, u"ApplicationSettingsPage"_s);

    // The advanced configuration and the three pages built here below it.
    click(u"advancedConfigEntry"_s);
    VT_WAIT_FOR(topPage() == u"AdvancedConfigPage"_s);
    settle();
    openAndLeave(u"networkEntry"_s, u"NetworkPage"_s);
    openAndLeave(u"dnsEntry"_s, u"DnsPage"_s);
    openAndLeave(u"scriptEntry"_s, u"ScriptsPage"_s);
    click(u"backButton"_s);
    VT_WAIT_FOR(depth() == 0);

    // The entries whose pages other folders build open the shell's page place
    // until they register theirs; back closes it.
    for (const QString& entry : { u"themeEntry"_s, u"backupAndRestoreEntry"_s, u"hotkeyManagementEntry"_s }) {
        SCOPED_TRACE(entry.toStdString());
        click(entry);
        VT_WAIT_FOR(depth() == 1);
        EXPECT_TRUE(topClass().startsWith(u"PagePlace"_s) || !topPage().isEmpty()) << topClass().toStdString();
        overlays()->back();
        VT_WAIT_FOR(depth() == 0);
    }

    // Quick toggles of three options the core takes: one update after the
    // debounce. The User-Agent waits for the next profile apply: none.
    click(u"basicConfigEntry"_s);
    VT_WAIT_FOR(topPage() == u"BasicConfigPage"_s);
    settle();
    const QDateTime mark = QDateTime::currentDateTime();
    QSignalSpy updatesDone(&m_app->services()->configUpdates(), &ConfigUpdateQueue::updateFinished);
    click(u"ipv6Item"_s);
    click(u"allowLanItem"_s);
    click(u"unifiedDelayItem"_s);
    EXPECT_TRUE(c.patchClashConfigProvider.value().ipv6);
    EXPECT_TRUE(c.patchClashConfigProvider.value().allowLan);
    // Nothing more to come: no update waits in the debounce, and each one
    // sent has been answered.
    const auto quiet = [&] {
        return !Debouncer::instance().isWaiting(FunctionTag::updateConfig) && configUpdatesSince(mark) >= 1
            && updatesDone.count() >= configUpdatesSince(mark);
    };
    VT_WAIT_FOR_MS(quiet(), 5000);
    EXPECT_EQ(configUpdatesSince(mark), 1);

    const QDateTime uaMark = QDateTime::currentDateTime();
    click(u"uaItem"_s);
    VT_WAIT_FOR(overlays()->top() && qobject_cast<OptionsDialogModel*>(overlays()->top()->model()));
    qobject_cast<OptionsDialogModel*>(overlays()->top()->model())->choose(1);
    VT_WAIT_FOR(c.patchClashConfigProvider.value().globalUa.has_value());
    // An update would be on its way by now: sent, or waiting in the debounce.
    ASSERT_TRUE(runQueuedCalls());
    EXPECT_FALSE(Debouncer::instance().isWaiting(FunctionTag::updateConfig));
    EXPECT_FALSE(Debouncer::instance().isWaiting(FunctionTag::applyProfile));
    EXPECT_EQ(configUpdatesSince(uaMark), 0);

    waitForTask(m_app->exitSequence().handleExit());
}

} // namespace
