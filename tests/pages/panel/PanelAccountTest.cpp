// The account tab as a signed-in user meets it: greeting, plan card, the
// sync on the first frame, by the refresh button and on request, its
// rewrite of the subscription profile, the status card, the expired-login
// dialog and the sign-out; the announcements page with its cards.
#include "PanelShellFixture.h"

#include "common/Detached.h"
#include "components/PanelToasts.h"
#include "pages/panel/account/AnnouncementsModel.h"
#include "pages/panel/account/PanelAccountModel.h"
#include "pages/panel/account/PlanCard.h"

#include <gtest/gtest.h>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;

namespace {

TEST(PlanCardTables, TrafficTexts)
{
    const std::pair<std::optional<QString>, QString> cases[] = {
        { std::nullopt, u"-"_s },
        { u""_s, u"-"_s },
        { u"12.5 GB"_s, u"12.5 GB"_s },
        { u"800m"_s, u"800m"_s },
        { u"abc"_s, u"abc"_s },
        { u"999"_s, u"999.0 B"_s },
        { u"0"_s, u"0.0 B"_s },
        { u"512"_s, u"512.0 B"_s },
        { u"1000"_s, u"1.00 KB"_s },
        { u"2500000"_s, u"2.50 MB"_s },
        { u"1500000000"_s, u"1.50 GB"_s },
    };
    for (const auto& [input, shown] : cases)
        EXPECT_EQ(parseTrafficText(input), shown) << input.value_or(u"none"_s).toStdString();
}

// The cases sit on the edges: 0.2 still counts as red, 0.21 and 0.49 are amber, and 0.5 is already
// green.
TEST(PlanCardTables, BarColourByRemainingFraction)
{
    const std::pair<double, QRgb> cases[] = {
        { 0, 0xEF4444 }, { 0.2, 0xEF4444 }, { 0.21, 0xF59E0B }, { 0.49, 0xF59E0B }, { 0.5, 0x10B981 }, { 1, 0x10B981 },
    };
    // QRgb keeps alpha in its top byte, so the mask leaves the plain RGB value for the comparison.
    for (const auto& [fraction, colour] : cases)
        EXPECT_EQ(trafficBarColor(fraction).rgb() & 0xFFFFFF, colour) << fraction;
}

// The current time is passed in, so expiry is judged against a fixed noon in June 2025 and the
// result does not change with the day of the run. Each variant is copied from the one good plan
// and changes only the fields it is about.
TEST(PlanCardTables, CardFromTheAccountData)
{
    const QDateTime now = QDateTime(QDate(2025, 6, 1), QTime(12, 0));
    UserInfo pro;
    pro.planName = u"Pro"_s;
    pro.expired = u"2099-01-01 00:00:00"_s;
    pro.tfPercentage = 35;
    pro.days = 12;
    pro.useTf = u"2.00 GB"_s;
    pro.transfer_enable = u"10.00 GB"_s;
    pro.residue = u"8.00 GB"_s;

    PlanCardInfo card = planCardOf(pro, now);
    EXPECT_TRUE(card.hasPlan);
    EXPECT_TRUE(card.active);
    // The bar follows the percentage sent with the account, 35 / 100 = 0.35, and is not worked out
    // from the sizes, where 8 of 10 GB would give 0.8.
    EXPECT_DOUBLE_EQ(card.remaining, 0.35);
    EXPECT_EQ(card.resetDays, 12);
    EXPECT_EQ(card.residue, u"8.00 GB"_s);

    // "无订阅" is no plan, whatever the expiry says.
    UserInfo none = pro;
    none.planName = u"无订阅"_s;
    EXPECT_FALSE(planCardOf(none, now).hasPlan);
    EXPECT_FALSE(planCardOf(std::nullopt, now).hasPlan);

    UserInfo expired = pro;
    expired.expired = u"2020-01-01 00:00:00"_s;
    // Zero days gives no reset line. The expiry is not what hides it, as an expired plan with 30
    // days still shows the line in the rewrite test below.
    expired.days = 0;
    card = planCardOf(expired, now);
    EXPECT_TRUE(card.expired);
    EXPECT_FALSE(card.active);
    EXPECT_FALSE(card.resetDays);

    UserInfo odd = pro;
    // Without an expiry the plan counts as not expired and the expiry text stays empty.
    odd.expired.reset();
    // 31 days is out of range and dropped, while 30 is shown in the page tests.
    odd.days = 31;
    // Once trimmed this equals the total of 10.00 GB, and the card then leaves the remainder
    // empty.
    odd.residue = u" 10.00 GB "_s;
    // 250 percent would run past the end of the bar, so the fraction is held at 1.0.
    odd.tfPercentage = 250;
    card = planCardOf(odd, now);
    EXPECT_FALSE(card.expired);
    EXPECT_TRUE(card.expiry.isEmpty());
    EXPECT_FALSE(card.resetDays);
    EXPECT_TRUE(card.residue.isEmpty());
    EXPECT_DOUBLE_EQ(card.remaining, 1.0);
}

// A time may come as a whole number, a fraction or digits in a string, all read as seconds since
// 1970, or as date text, of which the day is kept. When created_at is absent, updated_at takes its
// place. Text that is no date, or no member at all, gives an empty string.
TEST(AnnouncementTables, Dates)
{
    // Formatted in local time, as the 1700000000 cases expect, since that instant falls on
    // different days in different zones.
    const QString day = QDateTime::fromSecsSinceEpoch(1700000000).toString(u"yyyy-MM-dd"_s);
    const std::pair<const char*, QString> cases[] = {
        { R"({"created_at":1700000000})", day },
        { R"({"created_at":1700000000.4})", day },
        { R"({"created_at":"1700000000"})", day },
        { R"({"created_at":"2023-11-14 22:13:20"})", u"2023-11-14"_s },
        { R"({"updated_at":"2024-03-07T08:00:00"})", u"2024-03-07"_s },
        { R"({"created_at":"yesterday"})", QString() },
        { R"({})", QString() },
    };
    for (const auto& [json, shown] : cases)
        EXPECT_EQ(announcementDateOf(Json::parse(json)), shown) << json;
}

class PanelAccountTest : public PanelShellTest {
protected:
    // Reads through m_page, so it must not be called once a test has reset the page.
    PanelAccountModel* account() const { return m_page->property("model").value<PanelAccountModel*>(); }
    // The status card is an overlay outside the page, so it is looked up in the whole window. Null
    // means that no card is open.
    QQuickItem* card() const { return inWindow(u"SubscriptionStatusCard"_s); }
    void closeOverlays()
    {
        // No events run inside this loop, so it ends only because top() moves on to the next route
        // as soon as close() is called. The count may fall later, which is why it is waited for
        // afterwards.
        while (OverlayRoute* top = m_scene->overlays->top())
            top->close();
        VT_WAIT_FOR(m_scene->overlays->count() == 0);
    }
    // A pull on the list's empty left margin, clear of the cards' selectable texts.
    void pull(const QString& list, int distance)
    {
        QQuickItem* body = inWindow(list);
        ASSERT_TRUE(body);
        const QPoint from = body->mapToScene(QPointF(8, 40)).toPoint();
        m_scene->drag(from, from + QPoint(0, distance));
    }
    QByteArray subscriptionFile()
    {
        // Without a subscription profile the result is empty, so a contains() check simply fails
        // and can be polled until the profile appears.
        const std::optional<Profile> profile = profileLabelled(u"wProxy"_s);
        return profile ? text(profile->id) : QByteArray();
    }
};

TEST_F(PanelAccountTest, SignedOutShowsTheGreetingTheNoPlanCardAndTheCard)
{
    showPage(u"account/AccountTabView.qml"_s);
    VT_WAIT_FOR(card() && card()->isVisible());
    EXPECT_EQ(textOf(u"statusTitle"_s), u"No Active Plan"_s);
    EXPECT_EQ(textOf(u"greeting"_s), u"Hi 👋"_s);
    EXPECT_TRUE(inWindow(u"noPlanCard"_s)->isVisible());
    EXPECT_FALSE(inWindow(u"planSkeleton"_s)->isVisible());
    // Signed out, the card comes up from the local state alone; no sync may reach the server.
    EXPECT_EQ(m_server->count(u"sync"_s), 0);
}

TEST_F(PanelAccountTest, FirstFrameSyncShowsThePlanAndAManualRefreshSaysSo)
{
    m_server->setClashConfig(QString::fromUtf8(ownConfiguration("served")));
    signIn();
    showPage(u"account/AccountTabView.qml"_s);
    // The request is awaited before the end of syncing, because syncing() is also false before the
    // first frame has started anything. In the other order the checks could run against an account
    // not yet loaded.
    VT_WAIT_FOR(m_server->count(u"sync"_s) == 1);
    VT_WAIT_FOR(!account()->syncing());
    EXPECT_EQ(textOf(u"greeting"_s), u"Hi, demo@example.com 👋"_s);
    EXPECT_EQ(textOf(u"planName"_s), u"Pro"_s);
    EXPECT_EQ(textOf(u"planChipLabel"_s), u"Active"_s);
    EXPECT_EQ(textOf(u"trafficLine"_s), u"Used 2.00 GB / Total 10.00 GB"_s);
    EXPECT_EQ(textOf(u"resetText"_s), u"Traffic resets in 30 days"_s);
    EXPECT_EQ(textOf(u"remainingText"_s), u"Remaining 8.00 GB"_s);
    EXPECT_FALSE(inWindow(u"renewButton"_s)->isVisible());
    // An active plan brings up no status card, and a sync the user did not ask for shows no toast.
    EXPECT_FALSE(card());
    // The traffic bar has run up to what is left.
    VT_WAIT_FOR(inWindow(u"planCard"_s)->property("fill").toDouble() == account()->property("remaining").toDouble());
    saveScreenshot(u"panel_account"_s);

    click(u"refreshButton"_s);
    VT_WAIT_FOR(toasts().contains(u"Data synced"_s));
    EXPECT_EQ(m_server->count(u"sync"_s), 2);
}

// The server's node set and the configuration text are changed separately, which shows that the
// node set alone decides whether the profile is written again. The texts "first" and "second" tell
// which configuration the profile holds.
TEST_F(PanelAccountTest, ProfileIsRewrittenOnlyForNewNodesAndBeforeTheCard)
{
    m_server->setClashConfig(QString::fromUtf8(ownConfiguration("first")));
    m_server->setNodes(u"nodes-1"_s);
    signIn();
    showPage(u"account/AccountTabView.qml"_s);
    VT_WAIT_FOR(m_server->count(u"sync"_s) == 1);
    VT_WAIT_FOR(!account()->syncing());
    EXPECT_TRUE(subscriptionFile().contains("first"));

    // The same node set: the profile stays, even when the served text changed.
    m_server->setClashConfig(QString::fromUtf8(ownConfiguration("second")));
    click(u"refreshButton"_s);
    VT_WAIT_FOR(toasts().contains(u"Data synced"_s));
    EXPECT_TRUE(subscriptionFile().contains("first"));
    // The toast of this refresh has to go before the next one, since the test then requires that
    // no toast shows while the status card is open.
    closeOverlays();

    // New nodes on an expired plan: rewritten while the status card is open.
    m_server->setNodes(u"nodes-2"_s);
    // The expiry lies in the past, so the next sync both finds new nodes and has a reason to open
    // the status card.
    setPlan(u"Pro"_s, u"2020-01-01 00:00:00"_s);
    click(u"refreshButton"_s);
    VT_WAIT_FOR(card() && card()->isVisible());
    EXPECT_EQ(textOf(u"statusTitle"_s), u"Plan Expired"_s);
    // The card is still open here, so the new profile must not wait for the user to close it.
    VT_WAIT_FOR(subscriptionFile().contains("second"));
    EXPECT_TRUE(toasts().isEmpty());
    // The success toast follows once the card has closed.
    click(u"closeButton"_s);
    VT_WAIT_FOR(toasts().contains(u"Data synced"_s));
    EXPECT_TRUE(inWindow(u"renewButton"_s)->isVisible());
    EXPECT_EQ(textOf(u"planChipLabel"_s), u"Expired"_s);
    // An expired plan keeps its reset line, as the days are still within range.
    EXPECT_EQ(textOf(u"resetText"_s), u"Traffic resets in 30 days"_s);
}

TEST_F(PanelAccountTest, AnotherFailureIsAToastOnlyWithFeedback)
{
    signIn();
    // This holds for one sync, so the same failure is set again before the click below. The first
    // sync comes from the page itself and stays silent; the second comes from the user and is
    // reported.
    m_server->setBehaviour(u"sync"_s, { standin::AccountServer::Mode::Failure, 0, u"Service paused"_s, 1 });
    showPage(u"account/AccountTabView.qml"_s);
    VT_WAIT_FOR(m_server->count(u"sync"_s) == 1);
    VT_WAIT_FOR(!account()->syncing());
    // Queued calls are run first, so that a toast about to be posted would have appeared before
    // its absence is checked.
    ASSERT_TRUE(runQueuedCalls());
    EXPECT_EQ(m_scene->overlays->count(), 0);
    EXPECT_TRUE(toasts().isEmpty());

    m_server->setBehaviour(u"sync"_s, { standin::AccountServer::Mode::Failure, 0, u"Service paused"_s, 1 });
    click(u"refreshButton"_s);
    VT_WAIT_FOR(toasts().contains(u"Service paused"_s));
    // With the old toast gone, the next one to appear can only be from the dropped connection, and
    // the whole list can be compared.
    closeOverlays();
    // Every attempt dropped (the client tries again once).
    m_server->setBehaviour(u"sync"_s, { standin::AccountServer::Mode::Drop, 0, {}, -1 });
    click(u"refreshButton"_s);
    VT_WAIT_FOR(!toasts().isEmpty());
    EXPECT_EQ(toasts(), QStringList { u"Network error, please try again later"_s });
}

TEST_F(PanelAccountTest, AnExpiredSessionShowsTheDialogThenSignsOut)
{
    signIn();
    // Signing in leaves a profile behind; without this the later wait for an empty list would
    // prove nothing.
    ASSERT_FALSE(profiles().isEmpty());
    showPage(u"account/AccountTabView.qml"_s);
    VT_WAIT_FOR(!account()->syncing());
    // Expired only after the first sync has finished, so the dialog comes from the refresh below.
    m_server->expireSession(email());
    click(u"refreshButton"_s);
    VT_WAIT_FOR(inWindow(u"SessionExpiredDialog"_s));
    EXPECT_EQ(textOf(u"expiredTitle"_s), u"登录已失效"_s);
    EXPECT_TRUE(toasts().isEmpty());
    // A tap beside it does not close it.
    const int open = m_scene->overlays->count();
    QTest::mouseClick(&m_scene->window, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(runQueuedCalls());
    // The count is compared as well as the dialog, so neither a closed route nor an extra one goes
    // unnoticed.
    EXPECT_EQ(m_scene->overlays->count(), open);
    ASSERT_TRUE(inWindow(u"SessionExpiredDialog"_s));
    click(u"reloginButton"_s);
    // Signing out clears three things: the token held by the panel, the profiles, and the
    // session's cached token.
    VT_WAIT_FOR(!m_authToken);
    VT_WAIT_FOR(profiles().isEmpty());
    EXPECT_TRUE(m_session->cachedToken().isEmpty());
}

// The tab is made again on every switch and a sync may take seconds: an
// expired login answered after the tab has gone still signs out completely,
// without the dialog, and no later sync sends the dead token.
TEST_F(PanelAccountTest, AnExpiredSessionAnsweredAfterTheTabHasGoneStillSignsOut)
{
    signIn();
    ASSERT_FALSE(profiles().isEmpty());
    showPage(u"account/AccountTabView.qml"_s);
    VT_WAIT_FOR(!account()->syncing());
    m_server->expireSession(email());
    // The answer is held back for 400 ms, long enough to destroy the page while the request is
    // still running.
    m_server->setBehaviour(u"sync"_s, { standin::AccountServer::Mode::Normal, 400, {}, 1 });
    // Taken after the first sync and before the click, so the final check allows exactly one more
    // request, the one made by the button.
    const int syncs = m_server->count(u"sync"_s);
    click(u"refreshButton"_s);
    VT_WAIT_FOR(account()->syncing());
    // The model goes with the page, so from here on the checks use only the session, the server
    // and the fixture.
    m_page.reset();
    VT_WAIT_FOR(!m_authToken);
    VT_WAIT_FOR(profiles().isEmpty());
    EXPECT_EQ(m_panelSwitches, 1);
    EXPECT_TRUE(m_session->cachedToken().isEmpty());
    EXPECT_FALSE(inWindow(u"SessionExpiredDialog"_s));
    // A background sync is run to its end after the sign-out. If the count rose here, the old
    // token would still be in use somewhere.
    waitForTask(m_sync->runBackgroundSync());
    EXPECT_EQ(m_server->count(u"sync"_s), syncs + 1) << "the dead token is not sent again";
}

// The sync reads the answer whatever the HTTP status: an expired login under
// an error status still asks to sign in again.
class ExpiredUnderHttpStatus : public PanelAccountTest, public ::testing::WithParamInterface<int> {};

// The parameter goes in as the last value of the behaviour, the HTTP status of the answer. The
// message stays the same for each status, and the dialog must appear without an error toast beside
// it.
TEST_P(ExpiredUnderHttpStatus, ShowsTheDialog)
{
    signIn();
    showPage(u"account/AccountTabView.qml"_s);
    VT_WAIT_FOR(!account()->syncing());
    m_server->setBehaviour(u"sync"_s,
        { standin::AccountServer::Mode::HttpError, 0, u"User information error"_s, 1, GetParam() });
    click(u"refreshButton"_s);
    VT_WAIT_FOR(inWindow(u"SessionExpiredDialog"_s));
    EXPECT_TRUE(toasts().isEmpty());
}

// One status speaks of authorisation and one of a server error; both must lead to the same dialog.
INSTANTIATE_TEST_SUITE_P(PanelAccountTest, ExpiredUnderHttpStatus, ::testing::Values(401, 500));

TEST_F(PanelAccountTest, SignOutAsksFirstAndEndsTheSession)
{
    signIn();
    showPage(u"account/AccountTabView.qml"_s);
    VT_WAIT_FOR(!account()->syncing());
    // The button has to be inside the window before it can be clicked.
    scrollIntoView(inWindow(u"signOutButton"_s));
    click(u"signOutButton"_s);
    VT_WAIT_FOR(inWindow(u"SignOutConfirmDialog"_s));
    // Cancelling closes the dialog and must leave the profiles in place.
    click(u"cancelButton"_s);
    VT_WAIT_FOR(!inWindow(u"SignOutConfirmDialog"_s));
    EXPECT_FALSE(profiles().isEmpty());

    click(u"signOutButton"_s);
    VT_WAIT_FOR(inWindow(u"SignOutConfirmDialog"_s));
    // With another route above it, its Sign Out does nothing.
    auto* dialog = inWindow(u"SignOutConfirmDialog"_s)->property("model").value<PanelDialogModel*>();
    // Started without waiting for it, so the test can go on while the toast lies above the dialog.
    runDetached(showSuccessToast(u"above"_s), u"toast"_s);
    VT_WAIT_FOR(toasts().contains(u"above"_s));
    const int open = m_scene->overlays->count();
    // The answer is given on the model directly, as a click could be caught by the route above.
    // Only the topmost route may act on it, so the dialog stays open and the user stays signed in.
    dialog->answer(true);
    ASSERT_TRUE(runQueuedCalls());
    EXPECT_EQ(m_scene->overlays->count(), open);
    EXPECT_TRUE(inWindow(u"SignOutConfirmDialog"_s));
    EXPECT_FALSE(profiles().isEmpty());
    // The top route is the toast; once it is gone the dialog is topmost again and the same answer
    // takes effect.
    m_scene->overlays->top()->close();
    VT_WAIT_FOR(toasts().isEmpty());
    click(u"confirmSignOutButton"_s);
    VT_WAIT_FOR(profiles().isEmpty());
    EXPECT_TRUE(m_session->cachedToken().isEmpty());
    EXPECT_FALSE(m_authToken);
}

TEST_F(PanelAccountTest, MenuRowsAndARequestedRefresh)
{
    signIn();
    showPage(u"account/AccountTabView.qml"_s);
    VT_WAIT_FOR(m_server->count(u"sync"_s) == 1);
    VT_WAIT_FOR(!account()->syncing());
    click(u"storeRow"_s);
    VT_WAIT_FOR(m_storeOpens == 1);
    // Back from the store: the page syncs again by itself.
    VT_WAIT_FOR(m_server->count(u"sync"_s) == 2);
    click(u"ordersRow"_s);
    click(u"invitesRow"_s);
    // Orders and invitations each push one page, while the store row goes through its own callback
    // and adds nothing here.
    ASSERT_EQ(m_pushed.size(), 2);

    // Other panel code's request (a quiet sync that succeeded).
    m_sync->lowerPanelRefreshRequest();
    waitForTask(m_sync->syncAndRequestPanelRefresh());
    // The count goes from 2 to 4 because the call sends one sync itself and the page answers the
    // request with another. The page also lowers the request, or it would sync again for the same
    // one.
    VT_WAIT_FOR(m_server->count(u"sync"_s) == 4);
    EXPECT_FALSE(m_sync->isPanelRefreshRequested());
}

TEST_F(PanelAccountTest, PullingTheAccountPageDownSyncsWithTheSpinnerWhileItRuns)
{
    signIn();
    showPage(u"account/AccountTabView.qml"_s);
    VT_WAIT_FOR(m_server->count(u"sync"_s) == 1);
    VT_WAIT_FOR(!account()->syncing());
    QQuickItem* spinner = findItem(inWindow(u"accountBody"_s), u"pullIndicator"_s);
    ASSERT_TRUE(spinner);
    // Hidden after the first sync, so when it is seen later it belongs to the pull.
    EXPECT_FALSE(spinner->isVisible());

    // A short pull springs back and asks nothing.
    const int sent = requestsSent();
    pull(u"accountBody"_s, 50);
    EXPECT_EQ(requestsSent(), sent);
    // The list must have sprung back before the next drag, which would otherwise start from a
    // moving page.
    VT_WAIT_FOR(!inWindow(u"accountBody"_s)->property("moving").toBool());
    EXPECT_EQ(m_server->count(u"sync"_s), 1);

    // A long one syncs; the answer is slowed so the spinner shows meanwhile.
    m_server->setBehaviour(u"sync"_s, { standin::AccountServer::Mode::Normal, 700, {}, 1 });
    pull(u"accountBody"_s, 240);
    VT_WAIT_FOR(m_server->count(u"sync"_s) == 2);
    EXPECT_TRUE(account()->syncing());
    EXPECT_TRUE(spinner->isVisible());
    VT_WAIT_FOR(!account()->syncing());
    VT_WAIT_FOR(!spinner->isVisible());
    VT_WAIT_FOR(toasts().contains(u"Data synced"_s));
    // After the sync the page rests at its top again, with no gap left where the spinner was.
    EXPECT_DOUBLE_EQ(inWindow(u"accountBody"_s)->property("contentY").toDouble(), 0);
}

TEST_F(PanelAccountTest, PullingTheAnnouncementsDownLoadsThemAgain)
{
    showPage(u"account/AnnouncementsPage.qml"_s);
    auto* notices = m_page->property("model").value<AnnouncementsModel*>();
    // The announcements load without a sign-in; the server starts with one.
    VT_WAIT_FOR(notices->count() == 1);
    VT_WAIT_FOR(!notices->loading());
    QQuickItem* spinner = findItem(inWindow(u"announcementList"_s), u"pullIndicator"_s);
    ASSERT_TRUE(spinner);
    EXPECT_FALSE(spinner->isVisible());
    // The full-page spinner fades, so its end is awaited to make the later check for zero opacity
    // mean that it did not come back.
    VT_WAIT_FOR(inWindow(u"loadingSpinner"_s)->opacity() == 0);

    m_server->setNotices(Json::array({ { { "id", 1 }, { "title", "Welcome" }, { "content", "Hello" } },
        { { "id", 2 }, { "title", "New nodes" }, { "content", "Osaka is up" } } }));
    // The 700 ms leave time to look at the page while the reload is still running.
    m_server->setBehaviour(u"notice"_s, { standin::AccountServer::Mode::Normal, 700, {}, 1 });
    pull(u"announcementList"_s, 240);
    VT_WAIT_FOR(m_server->count(u"notice"_s) == 2);
    EXPECT_TRUE(notices->loading());
    EXPECT_TRUE(spinner->isVisible());
    // The cards stay while it reloads; the full-page spinner is for an empty list only.
    EXPECT_EQ(notices->count(), 1);
    EXPECT_DOUBLE_EQ(inWindow(u"loadingSpinner"_s)->opacity(), 0);
    VT_WAIT_FOR(notices->count() == 2);
    VT_WAIT_FOR(!spinner->isVisible());
}

// The second announcement lacks an id, a title and created_at, so one answer covers the fallbacks
// along with a complete entry. Its missing title is replaced by a fixed one.
TEST_F(PanelAccountTest, AnnouncementCardsInAnswerOrder)
{
    m_server->setNotices(Json::array({ { { "id", 3 }, { "title", "Upgrade" }, { "content", "<p>Nodes <b>faster</b></p>" },
                                           { "created_at", "2024-03-07 10:00:00" } },
        { { "content", "No title here" }, { "updated_at", 1700000000 } } }));
    showPage(u"account/AnnouncementsPage.qml"_s);
    VT_WAIT_FOR(m_page->property("model").value<AnnouncementsModel*>()->count() == 2);
    QList<QQuickItem*> cards;
    for (QQuickItem* item : itemsBelow(m_page.get()))
        if (item->objectName() == u"announcementCard"_s)
            cards.append(item);
    ASSERT_EQ(cards.size(), 2);
    // The item tree need not follow the order on screen, so the cards are sorted by their position
    // from top to bottom.
    std::sort(cards.begin(), cards.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
    EXPECT_EQ(findItem(cards[0], u"announcementTitle"_s)->property("text"), u"Upgrade"_s);
    EXPECT_EQ(findItem(cards[0], u"announcementDate"_s)->property("text"), u"2024-03-07"_s);
    EXPECT_TRUE(findItem(cards[0], u"announcementContent"_s)->property("text").toString().contains(u"faster"_s));
    EXPECT_EQ(findItem(cards[1], u"announcementTitle"_s)->property("text"), u"无标题"_s);
    // The entrance takes 100 ms longer for the second card, 500 and then 600, so the cards come in
    // one after the other.
    EXPECT_EQ(cards[0]->property("enterDuration").toInt(), 500);
    EXPECT_EQ(cards[1]->property("enterDuration").toInt(), 600);

    // A refresh keeps each card by its announcement's id: a new one comes in
    // at the top, the kept one neither is built again nor replays its entrance.
    VT_WAIT_FOR(cards[0]->property("entered").toDouble() == 1.0 && cards[1]->property("entered").toDouble() == 1.0);
    // A QPointer turns null when its item is deleted, so it tells a kept card from a new one with
    // the same text.
    QPointer<QQuickItem> kept = cards[0];
    m_server->setNotices(Json::array({ { { "id", 9 }, { "title", "Maintenance" }, { "content", "Tonight" } },
        { { "id", 3 }, { "title", "Upgrade" }, { "content", "<p>Nodes <b>faster</b></p>" },
            { "created_at", "2024-03-07 10:00:00" } } }));
    click(u"refreshButton"_s);
    VT_WAIT_FOR(m_server->count(u"notice"_s) == 2);
    VT_WAIT_FOR(m_page->property("model").value<AnnouncementsModel*>()->count() == 2 && !m_page->property("model").value<AnnouncementsModel*>()->loading());
    // The list places its cards while the window is polished, so positions are read only after
    // that.
    ASSERT_TRUE(QQuickTest::qWaitForPolish(&m_scene->window));
    ASSERT_TRUE(kept) << "the card of id 3 is the same item";
    EXPECT_EQ(findItem(kept, u"announcementTitle"_s)->property("text"), u"Upgrade"_s);
    // A replayed entrance would show here as a card not yet fully opaque.
    EXPECT_DOUBLE_EQ(kept->opacity(), 1.0);
    QStringList titles;
    cards.clear();
    // Only visible cards count this time, as the item of the removed announcement may still be in
    // the tree.
    for (QQuickItem* item : itemsBelow(m_page.get()))
        if (item->objectName() == u"announcementCard"_s && item->isVisible())
            cards.append(item);
    std::sort(cards.begin(), cards.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
    for (QQuickItem* card : cards)
        titles.append(findItem(card, u"announcementTitle"_s)->property("text").toString());
    EXPECT_EQ(titles, (QStringList { u"Maintenance"_s, u"Upgrade"_s }));

    // A failed refresh keeps the cards.
    m_server->setBehaviour(u"notice"_s, { standin::AccountServer::Mode::HttpError, 0, {}, 1 });
    click(u"refreshButton"_s);
    VT_WAIT_FOR(m_server->count(u"notice"_s) == 3);
    VT_WAIT_FOR(!m_page->property("model").value<AnnouncementsModel*>()->loading());
    EXPECT_EQ(m_page->property("model").value<AnnouncementsModel*>()->count(), 2);
}

} // namespace
