// Pages pushed over the home shell: the close callback acts only on the top
// page; the store opener chooses the store view by the panel type and the
// plan list's purchase pushes the purchase page; the update dialog's route.
#include "PageHarness.h"
#include "ShellTestSupport.h"

#include "WaitFor.h"
#include "components/OverlayRoute.h"
#include "common/Detached.h"
#include "components/OverlayStack.h"
#include "shell/PageRoutes.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;

namespace {

// Views standing in for the panel's store and update views.
class FakeRoutes {
public:
    // Writes one small QML file per route and points the route at it. Each test builds this before
    // its ShellHarness, so the sources are in place before a page opens and, by reverse
    // destruction, outlive the shell.
    FakeRoutes()
    {
        add(ShellRoute::storeWebPage, "storeWeb", "");
        add(ShellRoute::onlineStorePage, "onlineStore", "");
        add(ShellRoute::storePurchasePage, "storePurchase", "property var plan\n");
        // The test reads message and link back from this view, so both must be declared here to be
        // found on the content.
        add(ShellRoute::updateDialog, "update",
            "property string message\nproperty string link\nproperty OverlayRoute route\n");
    }
    // Clears the four overrides so that a later test does not inherit them. The body runs before
    // m_dir is destroyed, so no route is left naming a deleted file.
    ~FakeRoutes()
    {
        for (const ShellRoute route : { ShellRoute::storeWebPage, ShellRoute::onlineStorePage,
                 ShellRoute::storePurchasePage, ShellRoute::updateDialog })
            setShellRouteSource(route, {});
    }

private:
    // The name serves twice: as the file name and as the objectName by which tests tell which view
    // opened. Extra holds further property lines and may be empty.
    void add(ShellRoute route, const char* name, const char* extra)
    {
        const QString file = m_dir.filePath(QString::fromLatin1(name) + u".qml"_s);
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        // Every view declares closeRoute, because push() and the purchase test take the page's
        // RouteHandle from that property.
        out.write(QByteArray("import QtQuick\nimport Vantorel.Components\nimport Vantorel.Shell\nItem {\nobjectName: \"")
            + name + "\"\nproperty RouteHandle closeRoute\n" + extra + "}\n");
        out.close();
        setShellRouteSource(route, QUrl::fromLocalFile(file));
    }
    QTemporaryDir m_dir;
};

QObject* navigatorOf(const test::ShellHarness& shell)
{
    return shell.find<QQuickItem>(u"rootNavigator"_s);
}

// Counts the home page too, so 1 means that nothing is pushed over it.
int depth(const test::ShellHarness& shell)
{
    return navigatorOf(shell)->property("depth").toInt();
}

// Through the root view's push, as the shell's own openers do.
RouteHandle* push(test::ShellHarness& shell, const QUrl& source)
{
    // The top page is read straight after the emit, so the push has to be complete when the signal
    // returns.
    Q_EMIT ShellContext::of(&shell.engine)->pushRequested(source, {});
    QQuickItem* top = shell.navigatorTop();
    // Null when there is no top page or its closeRoute holds no RouteHandle; callers assert on it
    // before use.
    return top ? qvariant_cast<RouteHandle*>(top->property("closeRoute")) : nullptr;
}

TEST(PageRoutes, CloseActsOnlyWhileThePageIsOnTop)
{
    FakeRoutes routes;
    test::ShellHarness shell(u"token"_s);
    // Both pushes use the same source, so the two pages differ only by their handles and close()
    // cannot tell them apart by URL.
    const QUrl page = shellRouteSource(ShellRoute::onlineStorePage);
    RouteHandle* first = push(shell, page);
    RouteHandle* second = push(shell, page);
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(first->page() && second->page());
    EXPECT_EQ(first->page()->property("closeRoute").value<QObject*>(), first);
    EXPECT_EQ(depth(shell), 3);

    // Covered by the second page: nothing happens.
    EXPECT_FALSE(first->close());
    EXPECT_EQ(depth(shell), 3);

    QVariant result;
    // Connected before close() so the result cannot be missed; it is then waited for, as it need
    // not arrive within the call.
    QObject::connect(second, &RouteHandle::finished, [&result](const QVariant& r) { result = r; });
    EXPECT_TRUE(second->close(42));
    EXPECT_EQ(depth(shell), 2);
    VT_WAIT_FOR(result == QVariant(42));

    // The handle refused earlier works now: with the second page gone, its own page is on top, and
    // the depth goes from 2 to 1.
    EXPECT_TRUE(first->close());
    EXPECT_EQ(depth(shell), 1);
}

TEST(PageRoutes, StoreOpensByThePanelTypeAndPurchasePushesThePlan)
{
    FakeRoutes routes;
    struct Case {
        QString panelType;
        QString expected;
    } cases[] = { { u"sspanel-v2"_s, u"storeWeb"_s }, { u"SSPanel"_s, u"storeWeb"_s }, { u"xboard"_s, u"onlineStore"_s },
        { u"my-sspanel"_s, u"onlineStore"_s }, { QString(), u"onlineStore"_s } };
    // The web store is expected when the type starts with "sspanel" in either case: "SSPanel"
    // matches, while "my-sspanel", which only contains it, and an empty type get the online store.
    // Each case has a fresh shell, so depth 2 means exactly one page was pushed.
    for (const Case& c : cases) {
        test::ShellHarness shell(u"token"_s, 720, 560, [&c] { return c.panelType; });
        ShellContext* context = ShellContext::of(&shell.engine);
        ASSERT_TRUE(context);
        context->openStoreFromStatusCard();
        ASSERT_EQ(depth(shell), 2) << c.panelType.toStdString();
        EXPECT_EQ(shell.navigatorTop()->objectName(), c.expected) << c.panelType.toStdString();
    }

    test::ShellHarness shell(u"token"_s);
    ShellContext* context = ShellContext::of(&shell.engine);
    context->openStoreFromStatusCard();
    context->purchasePlan({ { u"id"_s, 3 } });
    // Home, store and purchase page: the purchase goes on top of the store and does not replace
    // it.
    ASSERT_EQ(depth(shell), 3);
    EXPECT_EQ(shell.navigatorTop()->objectName(), u"storePurchase"_s);
    EXPECT_EQ(shell.navigatorTop()->property("plan").toMap().value(u"id"_s).toInt(), 3);
    // The purchase page closes itself only.
    auto* close = qvariant_cast<RouteHandle*>(shell.navigatorTop()->property("closeRoute"));
    ASSERT_TRUE(close);
    EXPECT_TRUE(close->close());
    EXPECT_EQ(shell.navigatorTop()->objectName(), u"onlineStore"_s);
}

// Sets the flag only once openStore() has finished, which makes the end of the awaited call
// visible to the test. Both pointers must stay valid until then.
QCoro::Task<void> openStoreThenMark(ShellContext* context, bool* done)
{
    co_await context->openStore();
    *done = true;
}

TEST(PageRoutes, OpenStoreEndsWhenItsRouteClosesAndAPurchaseReturnsToTheFirstRoute)
{
    FakeRoutes routes;
    test::ShellHarness shell(u"token"_s);
    ShellContext* context = ShellContext::of(&shell.engine);
    bool done = false;
    int closed = 0;
    QObject::connect(context, &ShellContext::storeClosed, [&closed] { ++closed; });
    // The task runs at once up to its first suspension, so the store is already pushed when the
    // depth is checked.
    runDetached(openStoreThenMark(context, &done));
    ASSERT_EQ(depth(shell), 2);
    context->purchasePlan({ { u"id"_s, 1 } });
    ASSERT_EQ(depth(shell), 3);
    // Queued calls and running transitions are let finish first; otherwise done could be false
    // merely because its completion had not been delivered yet.
    ASSERT_TRUE(test::runQueuedCalls());
    ASSERT_TRUE(test::waitUntilAtRest(shell.root));
    EXPECT_FALSE(done) << "the store is still open";

    // Removes the purchase page and the store beneath it together, from 3 to 1, so the store's
    // route ends without having been closed through its own handle.
    context->popToFirstRoute();
    EXPECT_EQ(depth(shell), 1);
    VT_WAIT_FOR(done);
    EXPECT_EQ(closed, 1);
}

TEST(PageRoutes, UpdateDialogIsADismissibleRouteWithTheMessageAndLink)
{
    FakeRoutes routes;
    test::ShellHarness shell(u"token"_s);
    ShellContext::of(&shell.engine)->showUpdateDialog(u"Version 2 is out"_s, u"https://example.org/dl"_s);
    OverlayStack* stack = OverlayStack::app();
    ASSERT_TRUE(stack);
    // The dialog is looked up on the overlay stack, not the navigator. Top is tested before its
    // content, so an empty stack just keeps the wait going.
    VT_WAIT_FOR(stack->top() && stack->top()->content());
    OverlayRoute* route = stack->top();
    EXPECT_EQ(route->barrierColor(), QColor::fromRgbF(0, 0, 0, 0.40));
    EXPECT_TRUE(route->barrierDismissible());
    EXPECT_EQ(route->barrierLabel(), u"Dismiss"_s);
    EXPECT_EQ(route->enterDuration(), 260);
    EXPECT_EQ(route->exitDuration(), 260);
    EXPECT_EQ(route->content()->property("message").toString(), u"Version 2 is out"_s);
    EXPECT_EQ(route->content()->property("link").toString(), u"https://example.org/dl"_s);
    route->dismiss();
    VT_WAIT_FOR(stack->count() == 0);
}

} // namespace
