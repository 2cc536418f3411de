// The panel through the whole app: the account stand-in as its own process
// (found by discovery), the stand-in core as the app's child, nodes on local
// TCP listeners. Sign in by typing, connect, delays, a pick that switches
// the core, a sync that restarts it with the session going on, the plan on
// the account tab, sign-out to the login page with no profile; then a
// session that ended on the server: the dialog, then the login page.
#include "../SignedInAppFixture.h"
#include "ItemTree.h"
#include "SharedSecureStore.h"

#include "account/ApiHelper.h"
#include "common/Debouncer.h"
#include "components/OverlayRoute.h"
#include "components/OverlayStack.h"
#include "store/AppController.h"
#include "store/ProviderContainer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;

namespace {

class PanelEndToEnd : public test::SignedInAppFixture {
protected:
    void SetUp() override
    {
        SignedInAppFixture::SetUp();
        // Two nodes that answer a connection: their delays are real.
        ASSERT_TRUE(m_nodeA.listen(QHostAddress::LocalHost));
        ASSERT_TRUE(m_nodeB.listen(QHostAddress::LocalHost));
        const QString yaml = u"mixed-port: 7890\nproxies:\n"
                             "  - {name: Tokyo, type: socks5, server: 127.0.0.1, port: %1}\n"
                             "  - {name: Osaka, type: socks5, server: 127.0.0.1, port: %2}\n"
                             "proxy-groups:\n  - {name: Main, type: select, proxies: [Tokyo, Osaka]}\n"
                             "  - {name: GLOBAL, type: select, proxies: [Main, Tokyo, Osaka]}\n"
                             "rules:\n  - MATCH,Main\n"_s.arg(m_nodeA.serverPort())
                                 .arg(m_nodeB.serverPort());
        control(QJsonObject { { u"command"_s, u"clash"_s }, { u"yaml"_s, yaml }, { u"nodes"_s, u"[\"Tokyo\",\"Osaka\"]"_s } });
    }

    // Started, signed in by typing, on the panel tab with the core up.
    void signInToThePanel()
    {
        start();
        signIn();
        closeToasts();
        clickShown(u"navButton:panel"_s);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(u"connectButton"_s) != nullptr; }, 10000));
        // The service's alert comes up once the page is shown.
        clickShown(u"gotItButton"_s);
        EXPECT_TRUE(QTest::qWaitFor([&] { return OverlayStack::app()->count() == 0; }, 5000));
        ProviderContainer* c = m_app->container();
        ASSERT_TRUE(QTest::qWaitFor([&] { return c->coreStatusProvider.value() == CoreStatus::connected; }, 20000));
    }
    QString nodeOf(const QString& group) const
    {
        for (const Group& g : m_app->container()->groupsProvider.value())
            if (g.name == group)
                return g.now.value_or(QString());
        return {};
    }
    QQuickItem* nodeRow(const QString& name) const
    {
        for (QQuickItem* item : test::itemsBelow(m_window->contentItem()))
            if (item->objectName() == u"nodeRow"_s && test::isOnScreen(item) && item->property("name").toString() == name)
                return item;
        return nullptr;
    }
    QString delayOf(const QString& name) const
    {
        QQuickItem* row = nodeRow(name);
        QQuickItem* text = row ? test::findItem(row, u"delayText"_s) : nullptr;
        return text ? text->property("text").toString() : QString();
    }

    QTcpServer m_nodeA;
    QTcpServer m_nodeB;
};

TEST_F(PanelEndToEnd, ConnectPickSyncPlanSignOutAndAnExpiredSession)
{
    if (Debouncer::instance().isExiting() || AppController::instance().isAttached())
        GTEST_SKIP() << "an earlier test in this process ran a start-up; run this test alone";
    // The panel tab: connect.
    signInToThePanel();
    if (HasFatalFailure())
        return;
    ProviderContainer* c = m_app->container();
    ASSERT_TRUE(QTest::qWaitFor([&] { return nodeOf(u"Main"_s) == u"Tokyo"_s; }, 20000)) << "the groups of the subscription";
    click(shown(u"connectButton"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return c->isStartProvider.value(); }, 20000)) << "the session started";
    EXPECT_TRUE(QTest::qWaitFor([&] { return textOf(u"statusLine"_s) == u"Connected"_s; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return textOf(u"nodeText"_s) == u"Tokyo"_s; }, 5000));

    // The node list: the first test measures both nodes; a pick switches the core.
    click(shown(u"nodeChip"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return nodeRow(u"Osaka"_s) != nullptr; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return delayOf(u"Tokyo"_s).endsWith(u"ms"_s) && delayOf(u"Osaka"_s).endsWith(u"ms"_s); }, 15000))
        << delayOf(u"Tokyo"_s).toStdString() << " " << delayOf(u"Osaka"_s).toStdString();
    closeToasts();
    click(nodeRow(u"Osaka"_s));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(u"PanelNodeListPage"_s) == nullptr; }, 5000)) << "closed after the pick";
    EXPECT_TRUE(QTest::qWaitFor([&] { return nodeOf(u"Main"_s) == u"Osaka"_s; }, 10000)) << "the core switched";
    EXPECT_TRUE(QTest::qWaitFor([&] { return textOf(u"nodeText"_s) == u"Osaka"_s; }, 5000));

    // Sync: the core restarts and the session goes on.
    closeToasts();
    click(shown(u"nodeChip"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return nodeRow(u"Osaka"_s) != nullptr; }, 10000));
    click(test::findItem(shown(u"PanelNodeListPage"_s), u"syncButton"_s));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        for (QQuickItem* item : test::itemsBelow(m_window->contentItem()))
            if (item->objectName() == u"toastMessage"_s
                && item->property("text").toString() == u"Data synced, reloading config (network will briefly disconnect)"_s)
                return true;
        return false;
    }, 15000)) << [&] {
        QStringList texts;
        for (QQuickItem* item : test::itemsBelow(m_window->contentItem()))
            if (item->objectName() == u"toastMessage"_s)
                texts.append(item->property("text").toString());
        return texts.join(u" | "_s).toStdString();
    }();
    EXPECT_TRUE(QTest::qWaitFor([&] { return c->coreStatusProvider.value() == CoreStatus::connected && c->isStartProvider.value(); }, 30000))
        << "the session resumed after the restart";
    closeToasts();
    clickShown(u"backButton"_s);

    closeToasts();
    // The account tab shows the plan; sign out leads to the login page with no profile.
    clickShown(u"navButton:account"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return textOf(u"planName"_s) == u"Pro"_s; }, 15000));
    EXPECT_EQ(textOf(u"planChipLabel"_s), u"Active"_s);
    QQuickItem* signOutButton = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (signOutButton = shown(u"signOutButton"_s)) != nullptr; }, 5000));
    click(signOutButton);
    clickShown(u"confirmSignOutButton"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !c->authTokenProvider.value().has_value(); }, 15000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(u"loginButton"_s) != nullptr; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return c->profilesProvider.value().isEmpty(); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !c->isStartProvider.value(); }, 10000)) << "the session stopped";

    // Signed in again, the session ends on the server: the dialog, then the login page.
    signIn();
    closeToasts();
    clickShown(u"navButton:account"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return textOf(u"planName"_s) == u"Pro"_s; }, 15000)) << "the tab's own load ended";
    control(QJsonObject { { u"command"_s, u"expire"_s }, { u"email"_s, email } });
    clickShown(u"refreshButton"_s);
    clickShown(u"reloginButton"_s, 15000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !c->authTokenProvider.value().has_value(); }, 15000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(u"loginButton"_s) != nullptr; }, 10000));
    EXPECT_TRUE(c->profilesProvider.value().isEmpty());
}

// A first purchase from the Home page's card: signed in without a plan, the
// subscription has no node; the store's free order completes, and back on
// Home the plan's nodes are there and Connect starts a session on them.
TEST_F(PanelEndToEnd, APurchaseFromTheHomeCardGivesItsNodes)
{
    if (Debouncer::instance().isExiting() || AppController::instance().isAttached())
        GTEST_SKIP() << "an earlier test in this process ran a start-up; run this test alone";
    const QString bought = u"mixed-port: 7890\nproxies:\n"
                           "  - {name: Tokyo, type: socks5, server: 127.0.0.1, port: %1}\n"
                           "proxy-groups:\n  - {name: Main, type: select, proxies: [Tokyo]}\n"
                           "rules:\n  - MATCH,Main\n"_s.arg(m_nodeA.serverPort());
    control(QJsonObject { { u"command"_s, u"plan"_s }, { u"email"_s, email }, { u"planName"_s, QString() } });
    control(QJsonObject { { u"command"_s, u"clash"_s },
        { u"yaml"_s, u"mixed-port: 7890\nproxies: []\nrules:\n  - MATCH,DIRECT\n"_s }, { u"nodes"_s, u"[]"_s } });
    signInToThePanel();
    if (HasFatalFailure())
        return;
    ProviderContainer* c = m_app->container();

    // No plan: Connect opens the card, whose Visit Store leads to the plans.
    closeToasts();
    click(shown(u"connectButton"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(u"storeButton"_s) != nullptr; }, 10000)) << "the status card";
    click(shown(u"storeButton"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(u"selectButton"_s) != nullptr; }, 15000)) << "the plan list";
    ASSERT_TRUE(QTest::qWaitFor([&] { return OverlayStack::app()->count() == 0; }, 5000)) << "the card has closed";
    closeToasts();
    click(shown(u"selectButton"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(u"payMethod_0"_s) != nullptr; }, 15000)) << "the purchase page";
    closeToasts();
    type(shown(u"couponField"_s), u"FREE"_s);
    // What the service holds once the order is paid.
    control(QJsonObject { { u"command"_s, u"plan"_s }, { u"email"_s, email }, { u"planName"_s, u"Pro"_s } });
    control(QJsonObject { { u"command"_s, u"clash"_s }, { u"yaml"_s, bought }, { u"nodes"_s, u"[\"Tokyo\"]"_s } });
    closeToasts();
    click(shown(u"payMethod_0"_s));

    // Back on Home with the plan's node, without a sync of the user's own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(u"StorePurchasePage"_s) == nullptr
                                             && shown(u"OnlineStorePage"_s) == nullptr; }, 20000))
        << "back on the first route";
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(u"connectButton"_s) != nullptr; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return nodeOf(u"Main"_s) == u"Tokyo"_s; }, 20000)) << "the bought node is applied";
    closeToasts();
    click(shown(u"nodeChip"_s));
    EXPECT_TRUE(QTest::qWaitFor([&] { return nodeRow(u"Tokyo"_s) != nullptr; }, 10000)) << "the node is listed";
    closeToasts();
    clickShown(u"backButton"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(u"PanelNodeListPage"_s) == nullptr; }, 5000));
    closeToasts();
    click(shown(u"connectButton"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return c->isStartProvider.value(); }, 20000)) << "the session started";
    EXPECT_TRUE(QTest::qWaitFor([&] { return textOf(u"nodeText"_s) == u"Tokyo"_s; }, 5000));
}

} // namespace
