// The panel home as a signed-in user meets it: the connect button by the
// plan of the cached account data, the status card with its refresh, the
// node chip, the status lines and the service's alert under its rules.
#include "PanelShellFixture.h"

#include "pages/panel/home/PanelAlert.h"
#include "common/Detached.h"
#include "pages/panel/home/PanelHelpers.h"
#include "pages/panel/account/PanelAccountModel.h"
#include "pages/panel/home/PanelHomeModel.h"
#include "pages/panel/home/SteppedPulse.h"
#include "shell/PageHelpers.h"

#include "ManualClock.h"

#include <gtest/gtest.h>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The tests drive the real page in a window and find its items by object name. Time has two
// sources here: m_clock runs the timers, while m_now is the date the page sees, and moving one
// does not move the other.
class PanelHomeTest : public PanelShellTest {
protected:
    // The base set-up comes first because the sign-in and the session used below depend on it.
    void SetUp() override
    {
        PanelShellTest::SetUp();
        signIn();
        // The alert popup would cover the page; its own test lifts this.
        dismissAlertForDay(*m_session, QDate::currentDate());
    }
    // Read from the page at each call, since showing the page again can bring a new model.
    PanelHomeModel* home() const { return m_page->property("model").value<PanelHomeModel*>(); }
    // Null while no card is in the window, which is how the tests recognise a closed one.
    QQuickItem* card() const { return inWindow(u"SubscriptionStatusCard"_s); }
    QString cardTitle() const { return textOf(u"statusTitle"_s); }
    void tapConnect() { click(u"connectButton"_s); }
    // The status line has cross-faded to its text: the new one in full.
    bool lineFaded(const QString& name) const
    {
        // A missing line or text gives false instead of a crash, so the check can be polled while
        // the page is still settling. Equal keys say that the new text has been taken over, and
        // full opacity says that the fade has ended.
        QQuickItem* line = inWindow(name);
        QQuickItem* front = line ? findItem(line, u"text"_s) : nullptr;
        return front && line->property("shownKey") == line->property("key") && front->opacity() == 1.0;
    }
};

TEST(PanelHomeTables, AlertAnswers)
{
    struct Case {
        const char* answer;
        std::optional<PanelAlert> alert;
    };
    // Status counts as 1 whether it is sent as a number or as text, and titles are trimmed. A
    // refused image is dropped while the alert around it stays, because a title or a text is
    // enough to show one.
    const Case cases[] = {
        { R"({"status":1,"title":"T","context":"C","img":"https://x.test/a.png"})",
            PanelAlert { u"T"_s, u"C"_s, u"https://x.test/a.png"_s } },
        // An empty "context" falls back to "msg"; "{}" counts as empty.
        { R"({"status":1,"context":"{}","msg":"Hello there"})", PanelAlert { {}, u"Hello there"_s, {} } },
        // Images come over https only.
        { R"({"status":1,"title":"T","img":"http://x.test/a.png"})", PanelAlert { u"T"_s, {}, {} } },
        { R"({"status":1,"title":"T","img":"file:///etc/passwd"})", PanelAlert { u"T"_s, {}, {} } },
        // Only an image, or nothing: no alert.
        { R"({"status":1,"img":"https://x.test/a.png"})", std::nullopt },
        { R"({"status":0,"title":"T","context":"C"})", std::nullopt },
        { R"({"status":"1","title":"  T  "})", PanelAlert { u"T"_s, {}, {} } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(alertOf(Json::parse(c.answer)), c.alert) << c.answer;
}

TEST(PanelHomeTables, StatusCardContents)
{
    struct Case {
        SubscriptionStatus status;
        QRgb color;
        const char* title;
        const char* message;
    };
    // Active is the one state without a message; its content still has a colour, a title and an
    // icon.
    const Case cases[] = {
        { SubscriptionStatus::active, 0x10B981, "subActiveTitle", "" },
        { SubscriptionStatus::noPlan, 0x3B82F6, "subNoPlanTitle", "subNoPlanDesc" },
        { SubscriptionStatus::expired, 0xF59E0B, "subExpiredTitle", "subExpiredDesc" },
        { SubscriptionStatus::noTraffic, 0xEF4444, "subNoTrafficTitle", "subNoTrafficDesc" },
    };
    for (const Case& c : cases) {
        const StatusCardContent content = statusCardContentOf(c.status);
        // QColor::rgb() includes the alpha byte, so 0xFF10B981 is masked down to the 0x10B981 of
        // the table.
        EXPECT_EQ(content.color.rgb() & 0xFFFFFF, c.color);
        EXPECT_EQ(content.titleKey, QString::fromLatin1(c.title));
        EXPECT_EQ(content.messageKey, QString::fromLatin1(c.message));
        EXPECT_FALSE(content.icon.isEmpty());
    }
}

// The rings' breathing: up over 1.2 s, down over 1.2 s, eased at both ends,
// the same from cycle to cycle; a stop keeps its place for the restart.
TEST(PanelHomeTables, BreathingCycle)
{
    // One cycle lasts 2400 ms. 4800 + 600 is two whole cycles and a quarter, so 0.5 again. A
    // negative time wraps into the cycle too: -600 lands at 1800, halfway down. C++'s % keeps the
    // sign, so this needs handling of its own.
    const struct {
        qint64 ms;
        double value;
    } cases[] = { { 0, 0 }, { 600, 0.5 }, { 1200, 1 }, { 1800, 0.5 }, { 2400, 0 }, { 4800 + 600, 0.5 }, { -600, 0.5 } };
    for (const auto& c : cases)
        EXPECT_NEAR(SteppedPulse::valueAt(c.ms), c.value, 0.01) << c.ms;
    // A straight ramp would give 0.1 at 120 ms and 0.9 at 1080 ms, so these two bounds hold only
    // if the movement is eased.
    EXPECT_LT(SteppedPulse::valueAt(120), 0.05) << "eased in";
    EXPECT_GT(SteppedPulse::valueAt(1080), 0.95) << "eased out";

    // Declared before the pulse that is given its address, so it outlives the pulse.
    test::ManualClock clock;
    SteppedPulse pulse(nullptr, &clock);
    pulse.setRunning(true);
    clock.advance(std::chrono::milliseconds(600));
    EXPECT_NEAR(pulse.value(), 0.5, 0.01);
    clock.advance(std::chrono::milliseconds(600));
    EXPECT_NEAR(pulse.value(), 1, 0.01);
    pulse.setRunning(false);
    EXPECT_EQ(clock.pendingAlarms(), 0) << "nothing steps while stopped";
    // The pause must not count. The pulse stopped at 1200 ms, so 600 ms more bring it to 1800,
    // which is 0.5 on the way down. With the pause included it would stand at 6800, or 2000 within
    // the cycle, and be well below a half.
    clock.advance(std::chrono::milliseconds(5000));
    pulse.setRunning(true);
    clock.advance(std::chrono::milliseconds(600));
    EXPECT_NEAR(pulse.value(), 0.5, 0.01) << "went on from where it stopped";
}

// Each row for which a card is expected breaks a single condition of the first one: the expiry,
// the plan name or the traffic. The page is shown once, so the button also has to follow account
// data that changes under it.
TEST_F(PanelHomeTest, ATapStartsTheSessionOnlyWithAnActivePlan)
{
    struct Case {
        const char* plan;
        const char* expired;
        double traffic;
        const char* cardTitle; // empty: the session starts
    };
    const Case cases[] = {
        { "Pro", "2099-12-31 23:59:59", 80, "" },
        { "Pro", "2020-01-01 00:00:00", 80, "Plan Expired" },
        { "无订阅", "2099-12-31 23:59:59", 80, "No Active Plan" },
        { "Pro", "2099-12-31 23:59:59", 0, "Traffic Exhausted" },
    };
    showPage(u"home/PanelHomePage.qml"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plan + std::string(" ") + c.expired);
        // setPlan changes what the server answers. The button goes by the cached data, so the new
        // plan must be fetched into the cache before the tap.
        setPlan(QString::fromUtf8(c.plan), QString::fromLatin1(c.expired), c.traffic);
        cachePlanFromServer();
        // Emptied for each row, so that the lists compared below hold this row's calls alone.
        m_runningCalls.clear();
        tapConnect();
        if (!*c.cardTitle) {
            VT_WAIT_FOR(m_runningCalls == QList<bool> { true });
            EXPECT_EQ(textOf(u"statusLine"_s), u"Connected"_s);
            // A tap while it runs stops it, whatever the plan.
            tapConnect();
            VT_WAIT_FOR(m_runningCalls == (QList<bool> { true, false }));
            VT_WAIT_FOR(textOf(u"statusLine"_s) == u"Disconnected"_s);
            continue;
        }
        VT_WAIT_FOR(card() && card()->isVisible());
        EXPECT_EQ(cardTitle(), QString::fromUtf8(c.cardTitle));
        EXPECT_TRUE(m_runningCalls.isEmpty());
        EXPECT_TRUE(statusCardShowing(m_sync.get()));
        click(u"closeButton"_s);
        VT_WAIT_FOR(!card());
        // The card's item, the flag and the overlay do not have to go at the same moment, so each
        // is waited for. A flag still raised would make the next row's tap open no card.
        VT_WAIT_FOR(!statusCardShowing(m_sync.get()));
        VT_WAIT_FOR(m_scene->overlays->count() == 0);
        EXPECT_TRUE(m_runningCalls.isEmpty());
    }
}

TEST_F(PanelHomeTest, CardRefreshToActiveClosesItAndTheNextTapStarts)
{
    setPlan(u"Pro"_s, u"2020-01-01 00:00:00"_s);
    cachePlanFromServer();
    showPage(u"home/PanelHomePage.qml"_s);
    tapConnect();
    VT_WAIT_FOR(card() && card()->isVisible());
    EXPECT_EQ(cardTitle(), u"Plan Expired"_s);
    saveScreenshot(u"panel_status_card"_s);

    // The service renews the plan; Refresh keeps "Syncing…" at least 800 ms.
    setPlan(u"Pro"_s, u"2099-12-31 23:59:59"_s);
    // Filling the cache may already have cost requests, so the refresh is measured as a
    // difference.
    const int syncsBefore = m_server->count(u"sync"_s);
    click(u"refreshButton"_s);
    // Checked without waiting: the label has to change with the tap itself, before any answer
    // arrives.
    EXPECT_EQ(textOf(u"refreshLabel"_s), u"Syncing…"_s);
    // A second tap while syncing starts nothing.
    click(u"refreshButton"_s);
    VT_WAIT_FOR(m_server->count(u"sync"_s) == syncsBefore + 1);
    // The answer may be in long before this, but the card stays busy until the minimum time is
    // over. At 799 ms it must still be open; the next millisecond releases it.
    m_clock.advance(799ms);
    EXPECT_EQ(m_scene->overlays->count(), 1) << "busy for the 800 ms";
    m_clock.advance(1ms);
    VT_WAIT_FOR(!card());
    // One request in total for two taps, so the second was ignored and not queued for later.
    EXPECT_EQ(m_server->count(u"sync"_s), syncsBefore + 1);
    EXPECT_TRUE(m_runningCalls.isEmpty());
    VT_WAIT_FOR(!statusCardShowing(m_sync.get()));
    VT_WAIT_FOR(m_scene->overlays->count() == 0);

    // The cache was not filled by hand after the renewal. That this tap starts the session shows
    // that the refresh itself stored the new plan.
    tapConnect();
    VT_WAIT_FOR(m_runningCalls == QList<bool> { true });
}

TEST_F(PanelHomeTest, RefreshThatStaysInactiveShowsTheNewStateAndVisitStoreClosesFirst)
{
    setPlan(u"无订阅"_s, QString());
    cachePlanFromServer();
    showPage(u"home/PanelHomePage.qml"_s);
    tapConnect();
    VT_WAIT_FOR(card() && card()->isVisible());
    EXPECT_EQ(cardTitle(), u"No Active Plan"_s);

    // The server's new answer is another inactive state, so the same card stays open and changes
    // its contents.
    setPlan(u"Pro"_s, u"2020-01-01 00:00:00"_s);
    click(u"refreshButton"_s);
    // The refresh has to be under way before the clock moves, as time that passed earlier would
    // not count towards its 800 ms.
    VT_WAIT_FOR(textOf(u"refreshLabel"_s) != u"Refresh"_s);
    m_clock.advance(800ms);
    VT_WAIT_FOR(cardTitle() == u"Plan Expired"_s);
    EXPECT_TRUE(card());
    // The label's return marks the end of the busy state.
    VT_WAIT_FOR(textOf(u"refreshLabel"_s) == u"Refresh"_s);

    click(u"storeButton"_s);
    VT_WAIT_FOR(!card());
    VT_WAIT_FOR(m_storeOpens == 1);
    EXPECT_TRUE(m_runningCalls.isEmpty());
}

TEST_F(PanelHomeTest, WithACardOpenElsewhereATapStartsNothingUnlessThePlanIsActive)
{
    setPlan(u"Pro"_s, u"2020-01-01 00:00:00"_s);
    cachePlanFromServer();
    showPage(u"home/PanelHomePage.qml"_s);
    // Stands in for a card that another page has opened: the flag is shared through the sync
    // object, so the home page sees it without a card of its own.
    setStatusCardShowing(m_sync.get(), true);
    tapConnect();
    // There is no change to wait for when nothing should happen. Running the queued calls first
    // makes sure the tap has been dealt with before its absence of effect is checked.
    ASSERT_TRUE(runQueuedCalls());
    EXPECT_FALSE(card());
    EXPECT_TRUE(m_runningCalls.isEmpty());

    setPlan(u"Pro"_s, u"2099-12-31 23:59:59"_s);
    cachePlanFromServer();
    // The flag is still raised here. It holds back a second card, not the start of a session with
    // an active plan.
    tapConnect();
    VT_WAIT_FOR(m_runningCalls == QList<bool> { true });
    setStatusCardShowing(m_sync.get(), false);
}

TEST_F(PanelHomeTest, ConnectingIgnoresPressAndTapAndShowsNegotiating)
{
    showPage(u"home/PanelHomePage.qml"_s);
    // Set directly in the container, so the page shows this state without a core that is really
    // connecting.
    m_container.coreStatusProvider.set(CoreStatus::connecting);
    VT_WAIT_FOR(textOf(u"statusLine"_s) == u"Connecting..."_s);
    EXPECT_EQ(textOf(u"subLine"_s), u"Negotiating with server..."_s);
    EXPECT_DOUBLE_EQ(m_page->property("glow").toDouble(), 1.0);
    QQuickItem* button = inWindow(u"connectButton"_s);
    // Press and release are sent separately because the pressed state can only be read between
    // them.
    QTest::mousePress(&m_scene->window, Qt::LeftButton, {}, PageScene::centreOf(button));
    EXPECT_FALSE(home()->pressed());
    QTest::mouseRelease(&m_scene->window, Qt::LeftButton, {}, PageScene::centreOf(button));
    ASSERT_TRUE(runQueuedCalls());
    EXPECT_TRUE(m_runningCalls.isEmpty());
    EXPECT_FALSE(card());
}

TEST_F(PanelHomeTest, StatusLinesTitleAndClock)
{
    // Stored before the page is shown, so the title can be taken from the cached configuration.
    m_session->saveAppConfigCache(Json { { "appName", "Demo Cloud" } });
    showPage(u"home/PanelHomePage.qml"_s);
    VT_WAIT_FOR(textOf(u"title"_s) == u"Demo Cloud"_s);
    EXPECT_EQ(textOf(u"statusLine"_s), u"Disconnected"_s);
    EXPECT_EQ(textOf(u"subLine"_s), u"Tap the button to connect"_s);
    saveScreenshot(u"panel_home_stopped"_s);

    // Milliseconds: 3,723 s are 3600 + 120 + 3, hence 01:02:03.
    m_container.runTimeProvider.set(3'723'000);
    VT_WAIT_FOR(textOf(u"subLine"_s) == u"01:02:03"_s);
    EXPECT_EQ(textOf(u"statusLine"_s), u"Connected"_s);
    // This is exactly 100 hours, one second more than the two-digit hours can show, so the text
    // stops at 99:59:59.
    m_container.runTimeProvider.set(qint64(360'000'000));
    VT_WAIT_FOR(textOf(u"subLine"_s) == u"99:59:59"_s);
    // The text is already the new one while the lines are still fading, and the screenshot would
    // catch them halfway.
    VT_WAIT_FOR(lineFaded(u"statusLine"_s) && lineFaded(u"subLine"_s));
    saveScreenshot(u"panel_home_connected"_s);
}

TEST_F(PanelHomeTest, NodeChipFollowsTheMainGroupsSelection)
{
    showPage(u"home/PanelHomePage.qml"_s);
    EXPECT_EQ(textOf(u"nodeText"_s), u"Auto Select"_s);

    // GLOBAL names "Nodes", but no such group exists yet, so the chip keeps its default text.
    Group global;
    global.name = u"GLOBAL"_s;
    global.all = { Proxy { u"Nodes"_s, u"Selector"_s, {} } };
    m_container.groupsProvider.set({ global });
    ASSERT_TRUE(runQueuedCalls());
    EXPECT_EQ(textOf(u"nodeText"_s), u"Auto Select"_s);

    Group main;
    main.name = u"Nodes"_s;
    main.all = { Proxy { u"Tokyo 1"_s, u"Shadowsocks"_s, {} }, Proxy { u"Osaka 2"_s, u"Vmess"_s, {} } };
    // The second member is chosen on purpose: a chip that showed the group's first entry would
    // fail here.
    main.now = u"Osaka 2"_s;
    m_container.groupsProvider.set({ global, main });
    VT_WAIT_FOR(textOf(u"nodeText"_s) == u"Osaka 2"_s);

    click(u"nodeChip"_s);
    // An assertion that ends the test on failure, because first() on an empty list is not allowed.
    ASSERT_EQ(m_pushed.size(), 1);
    EXPECT_TRUE(m_pushed.first().first.toString().endsWith(u"PanelNodeListPage.qml"_s));
    click(u"bellButton"_s);
    ASSERT_EQ(m_pushed.size(), 2);
    EXPECT_TRUE(m_pushed.last().first.toString().endsWith(u"AnnouncementsPage.qml"_s));
}

TEST_F(PanelHomeTest, AlertRulesOnTheClock)
{
    // Reads the stored request time back from the session and gives nullopt while none has been
    // written, so "not stored" differs from a stored 0.
    const auto storedFetch = [this]() -> std::optional<qint64> {
        const std::optional<Json> map = m_session->readJsonPreference(PanelHomeModel::alertFetchKey());
        if (!map || !map->contains("panel_alert_last_fetch_ms"))
            return std::nullopt;
        return (*map)["panel_alert_last_fetch_ms"].get<qint64>();
    };
    const QDateTime now = QDateTime::currentDateTime();

    // Dismissed today: no request at all (the next page's request would be the second).
    dismissAlertForDay(*m_session, now.date());
    showPage(u"home/PanelHomePage.qml"_s);
    m_clock.advance(std::chrono::milliseconds(PanelHomeModel::kAlertDelayMs));
    EXPECT_EQ(m_clock.pendingAlarms(), 0);

    // The next day: asked after the delay, shown, and its time stored.
    m_now = now.addDays(1);
    showPage(u"home/PanelHomePage.qml"_s);
    // One millisecond before the delay ends the alarm must still be pending, which shows that the
    // request waits for the timer.
    m_clock.advance(std::chrono::milliseconds(PanelHomeModel::kAlertDelayMs - 1));
    EXPECT_EQ(m_clock.pendingAlarms(), 1) << "not asked yet";
    m_clock.advance(std::chrono::milliseconds(1));
    VT_WAIT_FOR(inWindow(u"PanelAlertPopup"_s));
    EXPECT_EQ(m_server->count(u"alert"_s), 1);
    // The stored time comes from m_now, which stands still while m_clock advances, so it can be
    // compared to the millisecond.
    EXPECT_EQ(storedFetch(), m_now.toMSecsSinceEpoch());
    EXPECT_EQ(textOf(u"alertTitle"_s), u"Maintenance"_s);
    click(u"gotItButton"_s);
    VT_WAIT_FOR(!inWindow(u"PanelAlertPopup"_s));

    // 10 minutes later: no request; 16 minutes later: one.
    const QDateTime shown = m_now;
    m_now = shown.addSecs(10 * 60);
    showPage(u"home/PanelHomePage.qml"_s);
    // The missing request is proved further down: had this visit asked as well, the count after
    // the next one would be 3 instead of 2.
    m_clock.advance(std::chrono::milliseconds(PanelHomeModel::kAlertDelayMs));

    // An alert without a title, whose "{}" context makes the popup fall back to the message.
    m_server->setAlert(Json { { "context", "{}" }, { "msg", "Good morning" } });
    m_now = shown.addSecs(16 * 60);
    showPage(u"home/PanelHomePage.qml"_s);
    m_clock.advance(std::chrono::milliseconds(PanelHomeModel::kAlertDelayMs));
    VT_WAIT_FOR(inWindow(u"PanelAlertPopup"_s));
    EXPECT_EQ(m_server->count(u"alert"_s), 2);
    // The title and its divider still exist as items and are just hidden, so visibility is
    // checked, not presence.
    EXPECT_FALSE(inWindow(u"alertTitle"_s)->isVisible());
    EXPECT_FALSE(inWindow(u"titleDivider"_s)->isVisible());
    EXPECT_TRUE(inWindow(u"alertContent"_s)->property("text").toString().contains(u"Good morning"_s));
    // "Don't show again today" stores today and closes the popup.
    click(u"dontShowTodayButton"_s);
    VT_WAIT_FOR(!inWindow(u"PanelAlertPopup"_s));
    const std::optional<Json> dismissed = m_session->readJsonPreference(PanelHomeModel::alertDismissKey());
    ASSERT_TRUE(dismissed);
    // The date is that of the page's own clock, a day ahead of the real one here.
    EXPECT_EQ((*dismissed)["panel_alert_dismiss_date"], todayDateText(m_now.date()).toStdString());

    // An answer with only an image stores nothing and shows nothing.
    m_server->setAlert(Json { { "img", "https://x.test/a.png" } });
    // Two days on is past the dismissed date even if the 16 minutes above ran over midnight, so
    // the request is made again.
    m_now = shown.addDays(2);
    showPage(u"home/PanelHomePage.qml"_s);
    m_clock.advance(std::chrono::milliseconds(PanelHomeModel::kAlertDelayMs));
    VT_WAIT_FOR(m_server->count(u"alert"_s) == 3);
    // The request having reached the server does not mean its answer was processed. Without this
    // step the checks below could pass too early.
    ASSERT_TRUE(answersHandled());
    EXPECT_EQ(m_scene->overlays->count(), 0);
    EXPECT_FALSE(inWindow(u"PanelAlertPopup"_s));
    // Still the time of the alert before: an answer that shows nothing does not start a new
    // waiting period.
    EXPECT_EQ(storedFetch(), shown.addSecs(16 * 60).toMSecsSinceEpoch());
}

} // namespace

namespace {

// The start-up sync's card, the home and the account page keep to one card at a time.
TEST_F(PanelHomeTest, OneStatusCardAtATimeAcrossStartUpHomeAndAccountPage)
{
    setPlan(u"Pro"_s, u"2020-01-01 00:00:00"_s);
    // The sync gets two hooks: one tells whether a plan is active, the other opens the card for a
    // plan that is not. Both use the same status rule and the same flag as the home page, which is
    // what keeps them to one card.
    m_sync->setStatusCardHooks([](const UserInfo& info) { return subscriptionStatusOf(info) == SubscriptionStatus::active; },
        [this](UserInfo info) { return showStartupStatusCard(m_sync.get(), [this] { ++m_storeOpens; }, std::move(info)); });
    showPage(u"home/PanelHomePage.qml"_s);
    // Started without waiting for its end, because it stays unfinished as long as its card is
    // open.
    runDetached(m_sync->runStartupSync(), u"start-up sync"_s);
    VT_WAIT_FOR(card() && card()->isVisible());
    EXPECT_EQ(cardTitle(), u"Plan Expired"_s);
    EXPECT_TRUE(statusCardShowing(m_sync.get()));

    // Neither the connect button nor an account page opens another one.
    tapConnect();
    // Created straight from the engine and not through showPage, which would replace the home page
    // and the card under test.
    QQmlComponent account(&m_scene->engine, QUrl(u"qrc:/qt/qml/Vantorel/Pages/Panel/account/AccountTabView.qml"_s));
    std::unique_ptr<QObject> accountPage(account.create());
    ASSERT_TRUE(accountPage) << account.errorString().toStdString();
    // The account page's own sync has ended, with what it would have shown.
    auto* accountModel = accountPage->property("model").value<PanelAccountModel*>();
    ASSERT_TRUE(accountModel);
    VT_WAIT_FOR(!accountModel->syncing());
    ASSERT_TRUE(answersHandled());
    // Counted over the whole window, since card() returns a single item and could not reveal a
    // second one.
    int cards = 0;
    for (QQuickItem* item : itemsBelow(m_scene->window.contentItem()))
        cards += item->objectName() == u"SubscriptionStatusCard"_s;
    EXPECT_EQ(cards, 1);
    EXPECT_TRUE(m_runningCalls.isEmpty());

    // Visit Store closes the card first; the start-up sync then lowers the flag.
    click(u"storeButton"_s);
    // The counter is raised by the function handed to the start-up card above, so the store was
    // opened through that card and once.
    VT_WAIT_FOR(m_storeOpens == 1);
    VT_WAIT_FOR(!statusCardShowing(m_sync.get()));
}

} // namespace
