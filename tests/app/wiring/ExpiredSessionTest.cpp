// A session that ends on the server while the home shell is shown: the
// account tab's first sync meets "User information error", the dialog's
// button signs out, and the login page is all that is left, with nothing of
// the signed-in shell (a plan card, a dialog) opened over it.
#include "../SignedInAppFixture.h"
#include "ItemTree.h"
#include "WaitFor.h"

#include "common/Debouncer.h"
#include "components/OverlayRoute.h"
#include "components/OverlayStack.h"
#include "store/AppController.h"
#include "store/ProviderContainer.h"

#include <QJsonObject>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;

namespace {

class ExpiredSession : public test::SignedInAppFixture { };

TEST_F(ExpiredSession, EndsOnTheBareLoginPage)
{
    if (Debouncer::instance().isExiting() || AppController::instance().isAttached())
        GTEST_SKIP() << "an earlier test in this process ran a start-up; run this test alone";
    start();
    signIn();
    ProviderContainer* c = m_app->container();
    closeToasts();
    // The service's alert on the Home page that the window starts on.
    clickShown(u"gotItButton"_s);
    VT_WAIT_FOR(OverlayStack::app()->count() == 0);
    VT_WAIT_FOR_MS(shown(u"navButton:account"_s) != nullptr, 10000);

    control(QJsonObject { { u"command"_s, u"expire"_s }, { u"email"_s, email } });
    clickShown(u"navButton:account"_s);
    QQuickItem* page = nullptr;
    VT_WAIT_FOR_MS((page = test::findItem(m_window->contentItem(), u"AccountTabView"_s)) != nullptr, 10000);
    // The tab's first sync is what could still open a card once it answers.
    const QPointer<QObject> account = qvariant_cast<QObject*>(page->property("model"));
    ASSERT_TRUE(account);
    clickShown(u"reloginButton"_s, 15000);
    VT_WAIT_FOR_MS(!c->authTokenProvider.value().has_value(), 15000);
    VT_WAIT_FOR_MS(shown(u"loginButton"_s) != nullptr, 10000);
    VT_WAIT_FOR_MS(!test::findItem(m_window->contentItem(), u"HomeShell"_s), 10000);

    // The tab went with the shell, and with it whatever its sync had still to do.
    VT_WAIT_FOR_MS(account.isNull(), 10000);
    ASSERT_TRUE(test::runQueuedCalls());
    ASSERT_TRUE(test::waitUntilAtRest(m_window->contentItem()));
    EXPECT_EQ(shown(u"SubscriptionStatusCard"_s), nullptr) << "a plan card over the login page";
    EXPECT_EQ(shown(u"SessionExpiredDialog"_s), nullptr);
    OverlayStack* stack = OverlayStack::app();
    ASSERT_TRUE(stack);
    for (int i = 0; i < stack->count(); ++i) {
        OverlayRoute* route = stack->at(i);
        EXPECT_TRUE(!route || route->kind() == OverlayRoute::Kind::PanelToast) << "route " << i << " is open";
    }
    EXPECT_TRUE(shown(u"loginButton"_s));
}

} // namespace
