// The invites page against the account service stand-in, driven with real
// clicks, keys and a swipe: the overview, the invite codes and their link,
// the commission records with the pager, and the transfer and withdrawal sheets.
#include "PanelRouteFixture.h"

#include "l10n/AppLocalizations.h"
#include "pages/panel/invites/InviteRoutes.h"
#include "pages/panel/invites/InvitesModel.h"

#include <QClipboard>
#include <limits>
#include <QGuiApplication>
#include <QStyleHints>
#include <QWheelEvent>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;
using ServerMode = standin::AccountServer::Mode;
using Json = standin::AccountServer::Json;
using namespace std::chrono_literals;

namespace {

// Read anew at every check, so expected texts follow the language in force at that moment. Some
// tests also spell out Chinese literals such as the "3 人" count, so they depend on that language
// being the one shown.
l10n::AppLocalizations tx()
{
    return l10n::AppLocalizations::current();
}

class InvitesPage : public PanelRouteTest {
protected:
    // Signing in follows the base set-up, so every test starts with a token. The expected request
    // parameters below carry it as m_token.
    void SetUp() override
    {
        PanelRouteTest::SetUp();
        signIn();
    }
    InvitesModel* invites() const { return m_invites; }
    // Shows a fresh page and waits until its first load has ended, well or badly. Whatever that
    // load should meet must be arranged at the server before this call. A second call shows
    // another page and moves m_invites to the new model.
    void showInvites()
    {
        showPage(invitesPageSource());
        m_invites = topModel<InvitesModel>();
        ASSERT_TRUE(m_invites);
        VT_WAIT_FOR(!m_invites->loading());
    }
    // Tab i is at rest when contentX equals i times the pager's width: with a width of 700, tab 2
    // rests at 1400. Waiting for that to within a pixel keeps later clicks from aiming at items
    // that are still sliding.
    void selectTab(int index)
    {
        clickIn(u"tab"_s + QString::number(index));
        VT_WAIT_FOR(
            std::abs(inTop(u"pager"_s)->property("contentX").toDouble() - index * inTop(u"pager"_s)->width()) < 1);
    }
    // Null once the sheet is gone, which is how the tests wait for it to close.
    QQuickItem* sheet(const QString& name) const { return findItem(m_scene->root.get(), name); }
    void clickInSheet(const QString& sheetName, const QString& name)
    {
        QQuickItem* item = findItem(sheet(sheetName), name);
        ASSERT_TRUE(item) << name.toStdString();
        m_scene->click(item);
    }
    // The click gives the field focus, then select-all and Backspace empty it. Without that, a new
    // entry would be added to the last one: "0" followed by "-5" would read "0-5". An empty text
    // leaves the field empty.
    void typeInSheet(const QString& sheetName, const QString& field, const QString& text)
    {
        QQuickItem* item = findItem(sheet(sheetName), field);
        ASSERT_TRUE(item);
        m_scene->click(item);
        QTest::keyClick(&m_scene->window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&m_scene->window, Qt::Key_Backspace);
        m_scene->typeText(text);
    }
    // Opens the sheet from its tile on the commission tab.
    void openSheet(const QString& tile, const QString& sheetName)
    {
        clickIn(tile);
        VT_WAIT_FOR(sheet(sheetName) && sheet(sheetName)->isVisible());
        // A sheet is already visible while it moves in, so visibility alone is not enough: a click
        // aimed at a moving button could miss it.
        ASSERT_TRUE(waitUntilEntered(m_scene->overlays->top()));
    }
    // Gathers the texts of all items with this object name, one per row, so that value(n) is row
    // n. Reading a missing row through value() gives an empty string, which fails the comparison
    // instead of crashing.
    QStringList recordColumn(const char* name) const
    {
        QStringList values;
        for (QQuickItem* item : itemsBelow(inTop(u"recordList"_s))) {
            if (item->objectName() == QLatin1String(name))
                values.append(item->property("text").toString());
        }
        return values;
    }
    // Record i has trade number T(1000 + i) and a commission of 100 + i hundredths, so each row
    // can be told apart: i = 1 is T1001 with 101, shown as 1.01. All share one creation time.
    QList<Json> records(int count, int from = 0)
    {
        QList<Json> list;
        for (int i = from; i < from + count; ++i)
            list.append(Json { { "trade_no", QStringLiteral("T%1").arg(1000 + i).toStdString() }, { "order_amount", 1000 },
                { "get_amount", 100 + i }, { "created_at", 1714557600 } });
        return list;
    }

    // Belongs to the page, not to the test. It is null until showInvites() and must not be used
    // once that page has closed.
    InvitesModel* m_invites = nullptr;
};

TEST_F(InvitesPage, OverviewCardsShowTheAnswerWithTheConfiguredCurrency)
{
    server().setConfigValue(u"currency_symbol"_s, "$");
    // Half a percent on purpose: the card shows whole percents and rounds 12.5 up to 13.
    server().setAnswerMember(u"invite"_s, u"invite_commission_rate"_s, 12.5);
    server().setAnswerMember(u"invite"_s, u"invite_users"_s, 3);
    showInvites();
    // The whole parameter object is compared, so an extra parameter fails the test as much as a
    // missing one.
    EXPECT_EQ(lastParams(u"invite"_s), (Json { { "token", m_token.toStdString() }, { "safeVersion", "3.0" } }));
    EXPECT_EQ(textOf(u"invitedUsers"_s), u"3 人"_s);
    EXPECT_EQ(textOf(u"commissionRate"_s), u"13%"_s);
    EXPECT_EQ(textOf(u"pendingCommission"_s), u"$3.00"_s);
    EXPECT_EQ(textOf(u"totalCommission"_s), u"$12.00"_s);
    EXPECT_EQ(textOf(u"balance"_s), u"$50.00"_s);
    EXPECT_EQ(heard(u"inviteDetails"_s), 0) << "the records wait for their tab";
}

TEST_F(InvitesPage, CodesSelectOnATapCopyOnADoubleTapAndBuildTheLink)
{
    // The list mixes an object with a code, a plain string, a null and an empty string. The last
    // two are dropped, and the separate "code" member goes in front, giving LEAD, A1, B2.
    server().setAnswerMember(u"invite"_s, u"codes"_s, Json::array({ { { "code", "A1" } }, "B2", nullptr, "" }));
    server().setAnswerMember(u"invite"_s, u"code"_s, "LEAD");
    // The slash at the end is cut before the code is added, so "c=/" with LEAD becomes "c=LEAD".
    server().setConfigValue(u"inviteUrl"_s, "https://i.example/r?c=/");
    showInvites();
    selectTab(1);
    ASSERT_EQ(invites()->codes(), (QStringList { u"LEAD"_s, u"A1"_s, u"B2"_s }));
    EXPECT_EQ(invites()->selectedCode(), u"LEAD"_s);
    EXPECT_EQ(textOf(u"inviteLink"_s), u"https://i.example/r?c=LEAD"_s);

    // A tap selects once the double-tap interval has passed without a second one.
    const std::chrono::milliseconds doubleTap(invites()->doubleTapInterval());
    clickIn(u"chip_B2"_s);
    // The clock moves by hand, so both sides of the limit can be checked to the millisecond.
    m_clock.advance(doubleTap - 1ms);
    EXPECT_EQ(invites()->selectedCode(), u"LEAD"_s);
    m_clock.advance(1ms);
    EXPECT_EQ(invites()->selectedCode(), u"B2"_s);
    EXPECT_EQ(textOf(u"inviteLink"_s), u"https://i.example/r?c=B2"_s);

    QTest::mouseDClick(&m_scene->window, Qt::LeftButton, {}, PageScene::centreOf(inTop(u"chip_A1"_s)));
    VT_WAIT_FOR(toastShown(tx().panelCodeCopied(u"A1"_s)));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"A1"_s);
    // Lets the whole interval pass, so that a selection still waiting from the first of the two
    // taps would show itself here.
    m_clock.advance(doubleTap);
    EXPECT_EQ(invites()->selectedCode(), u"B2"_s) << "a double tap does not select";
    dismissToasts();

    clickIn(u"copyLinkButton"_s);
    VT_WAIT_FOR(toastShown(tx().panelLinkCopied()));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"https://i.example/r?c=B2"_s);
    dismissToasts();
    saveScreenshot(u"invites-codes"_s);

    // A later load keeps a selection that is still listed.
    clickIn(u"refreshButton"_s);
    VT_WAIT_FOR(!invites()->loading());
    EXPECT_EQ(invites()->selectedCode(), u"B2"_s);
}

TEST_F(InvitesPage, TheLinkFallsBackToTheWebsiteThenToTheHint)
{
    server().removeConfigValue(u"inviteUrl"_s);
    server().setConfigValue(u"website"_s, "w.example/");
    server().setAnswerMember(u"invite"_s, u"code"_s, "C3");
    showInvites();
    selectTab(1);
    EXPECT_EQ(textOf(u"inviteLink"_s), u"https://w.example/#/register?code=C3"_s);

    // Neither, and no codes: the two hints.
    server().removeConfigValue(u"website"_s);
    server().setAnswerMember(u"invite"_s, u"code"_s, "");
    server().setAnswerMember(u"invite"_s, u"codes"_s, Json::array());
    // The second page must fetch the changed config instead of getting an earlier answer from the
    // cache.
    m_session->clearApiCache();
    showInvites();
    selectTab(1);
    EXPECT_TRUE(visibleIn(u"noCodes"_s));
    EXPECT_FALSE(visibleIn(u"inviteLink"_s));
    EXPECT_TRUE(visibleIn(u"linkHint"_s));
}

TEST_F(InvitesPage, FailedLoadsShowTheErrorViewAndSilentOnesKeepTheData)
{
    // A refusal reported by the server shows its own message, or a general text when it sent none.
    // An answer that cannot be read gets the network error prefix, and that includes a count sent
    // as the text "3".
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString error;
    };
    const Case cases[] = {
        { "status 0 without msg",
            [this] {
                // The values are the mode, the delay in milliseconds, the message and the number
                // of requests it holds for. With 1, the next request is answered normally again.
                server().setBehaviour(u"invite"_s, { ServerMode::Refusal, 0, {}, 1 });
            },
            tx().panelLoadFailed() },
        { "status 0 with msg",
            [this] {
                server().setBehaviour(u"invite"_s, { ServerMode::Failure, 0, u"Banned"_s, 1 });
            },
            u"Banned"_s },
        { "not JSON",
            [this] {
                server().setBehaviour(u"invite"_s, { ServerMode::NotJson, 0, {}, 1 });
            },
            u"网络错误：Answer is not a JSON object"_s },
        { "a number of the wrong kind", [this] { server().setAnswerMember(u"invite"_s, u"invite_users"_s, "3"); },
            u"网络错误："_s + tx().panelResponseParseFailed() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both resets come before arrange(): a behaviour or member left from the case before would
        // otherwise mix with this one.
        server().clearBehaviours();
        server().clearAnswerMembers();
        c.arrange();
        showInvites();
        EXPECT_EQ(invites()->errorText(), c.error);
        EXPECT_TRUE(visibleIn(u"errorView"_s));
        // The error takes the pager's place, while the tabs above it stay.
        EXPECT_TRUE(visibleIn(u"tabRow"_s));
        EXPECT_FALSE(visibleIn(u"pager"_s));
    }
    // The last case left its wrong member in place, and unlike a counted behaviour it does not run
    // out. Without this the retry would fail as well.
    server().clearAnswerMembers();
    clickIn(u"retryButton"_s);
    VT_WAIT_FOR(!invites()->loading() && invites()->errorText().isEmpty());
    EXPECT_TRUE(visibleIn(u"pager"_s));
    EXPECT_EQ(textOf(u"balance"_s), u"$50.00"_s);

    // A silent load that fails shows nothing and keeps what was shown.
    server().setBehaviour(u"invite"_s, { ServerMode::NotJson, 0, {}, 1 });
    const int before = heard(u"invite"_s);
    invites()->loadInviteData(true);
    // A silent failure changes nothing on the page that could be waited for, so the server's count
    // and the end of all traffic mark the moment to check.
    VT_WAIT_FOR(heard(u"invite"_s) == before + 1 && nothingInFlight());
    EXPECT_TRUE(invites()->errorText().isEmpty());
    EXPECT_FALSE(invites()->loading());
    EXPECT_EQ(textOf(u"balance"_s), u"$50.00"_s);
}

TEST_F(InvitesPage, AFailedConfigRefreshUsesTheCachedMethodsAndSspanelHidesWithdrawal)
{
    // Must be saved before the page opens, as it stands in for the config that cannot be fetched.
    // The text is split at commas, trimmed and rid of empty parts, so " Alipay, Bank ,, USDT"
    // gives three methods.
    m_session->saveAppConfigCache(
        Json { { "withdraw_methods", " Alipay, Bank ,, USDT" }, { "panelType", "SSPanel-UIM" } });
    // A count of -1 drops every config request until the behaviours are cleared.
    server().setBehaviour(u"config"_s, { ServerMode::Drop, 0, {}, -1 });
    showInvites();
    EXPECT_EQ(invites()->withdrawMethods(), (QStringList { u"Alipay"_s, u"Bank"_s, u"USDT"_s }));
    EXPECT_TRUE(invites()->withdrawalHidden());
    EXPECT_TRUE(invites()->errorText().isEmpty()) << "the config failure is not shown";
    selectTab(2);
    EXPECT_FALSE(visibleIn(u"withdrawSection"_s));

    // A fresh config of another panel: the methods from it, the section back.
    server().clearBehaviours();
    server().setConfigValue(u"panelType"_s, "v2board");
    // The methods may also come as an array, where the number 1 becomes the text "1".
    server().setConfigValue(u"withdraw_methods"_s, Json::array({ 1, "PayPal" }));
    clickIn(u"refreshButton"_s);
    VT_WAIT_FOR(!invites()->loading());
    EXPECT_EQ(invites()->withdrawMethods(), (QStringList { u"1"_s, u"PayPal"_s }));
    EXPECT_TRUE(visibleIn(u"withdrawSection"_s));
    EXPECT_FALSE(visibleIn(u"noMethodsNote"_s));
}

TEST_F(InvitesPage, GenerateSendsOnceReloadsSilentlyAndSaysWhenTheLimitIsReached)
{
    showInvites();
    selectTab(1);
    const qsizetype codes = invites()->codes().size();
    // The delay keeps the request open while the second tap of the double click arrives. An
    // instant answer could let that tap start a second request.
    server().setBehaviour(u"newInviteCode"_s, { ServerMode::Normal, 300, {}, 1 });
    QQuickItem* generate = inTop(u"generateButton"_s);
    QTest::mouseDClick(&m_scene->window, Qt::LeftButton, {}, PageScene::centreOf(generate));
    EXPECT_TRUE(invites()->generatingCode());
    EXPECT_EQ(textOf(u"generateLabel"_s), tx().panelGenerating());
    VT_WAIT_FOR(toastShown(tx().panelNewCodeGenerated()));
    EXPECT_EQ(heard(u"newInviteCode"_s), 1);
    EXPECT_FALSE(invites()->loading()) << "the reload after it is silent";
    EXPECT_EQ(invites()->codes().size(), codes + 1);
    // After a new code the selection is the first one in the list.
    EXPECT_EQ(invites()->selectedCode(), invites()->codes().value(0));
    VT_WAIT_FOR(!invites()->generatingCode());
    dismissToasts();

    // The limit equals the number of codes now held, so the next request is refused. With false
    // the page shows its own text for this; with true the server's text is shown as it came.
    server().setInviteCodeLimit(int(codes + 1), false);
    clickIn(u"generateButton"_s);
    VT_WAIT_FOR(toastShown(tx().panelCodeLimitReached()));
    server().setInviteCodeLimit(int(codes + 1), true);
    dismissToasts();
    clickIn(u"generateButton"_s);
    VT_WAIT_FOR(toastShown(u"Invite code limit reached"_s));
}

TEST_F(InvitesPage, RecordsLoadOnTheirTabAndOnlyTheNewestPageApplies)
{
    server().setConfigValue(u"currency_symbol"_s, "$");
    // At ten a page, 23 records make three pages of 10, 10 and 3.
    server().setCommissionRecords(records(23));
    showInvites();
    selectTab(3);
    VT_WAIT_FOR(!invites()->recordsLoading() && invites()->records()->count() == 10);
    // Page number and page size travel as strings, not as numbers.
    EXPECT_EQ(lastParams(u"inviteDetails"_s),
        (Json {
            { "token", m_token.toStdString() }, { "safeVersion", "3.0" }, { "current", "1" }, { "page_size", "10" } }));
    EXPECT_EQ(recordColumn("tradeNo").value(0), u"T1000"_s);
    EXPECT_EQ(recordColumn("commission").value(1), u"+$1.01"_s);
    // The expected date is formatted in local time like this on purpose, so the check holds in
    // whatever time zone the test runs.
    EXPECT_EQ(recordColumn("logDate").value(0), QDateTime::fromSecsSinceEpoch(1714557600).toString(u"yyyy/MM/dd"_s));
    EXPECT_EQ(textOf(u"recordsCount"_s), tx().panelTotalRecordsPrefix() + u" 23 "_s + tx().panelRecordsSuffix());
    EXPECT_EQ(textOf(u"pageText"_s), u"1 / 3"_s);
    EXPECT_FALSE(inTop(u"previousPage"_s)->isEnabled());

    // Showing the tab again fetches nothing.
    selectTab(0);
    selectTab(3);
    EXPECT_EQ(heard(u"inviteDetails"_s), 1);

    // Page 2 answers slowly, page 3 (asked from page 2) at once: page 3 stays.
    server().setBehaviour(u"inviteDetails"_s, { ServerMode::Normal, 700, {}, 1 });
    clickIn(u"nextPage"_s);
    VT_WAIT_FOR(heard(u"inviteDetails"_s) == 2);
    // The next page is counted from the page last asked for, not from the one shown. Page 1 is
    // still on screen here, yet this click asks for 3.
    clickIn(u"nextPage"_s);
    VT_WAIT_FOR(heard(u"inviteDetails"_s) == 3);
    EXPECT_EQ(lastParams(u"inviteDetails"_s).value("current", Json()), Json("3"));
    VT_WAIT_FOR(!invites()->recordsLoading());
    EXPECT_EQ(textOf(u"pageText"_s), u"3 / 3"_s);
    EXPECT_EQ(invites()->records()->count(), 3);
    // Page 2's late answer has come by now. Its ten records would replace the three if the page
    // did not drop answers to older requests.
    VT_WAIT_FOR(nothingInFlight());
    EXPECT_EQ(invites()->records()->count(), 3) << "the older page's answer is dropped";
    EXPECT_FALSE(inTop(u"nextPage"_s)->isEnabled());

    // A failed page leaves the footer on the page shown.
    server().setBehaviour(u"inviteDetails"_s, { ServerMode::NotJson, 0, {}, 1 });
    clickIn(u"previousPage"_s);
    VT_WAIT_FOR(heard(u"inviteDetails"_s) == 4);
    VT_WAIT_FOR(!invites()->recordsLoading());
    EXPECT_EQ(textOf(u"pageText"_s), u"3 / 3"_s);
    EXPECT_EQ(invites()->records()->count(), 3);
    clickIn(u"previousPage"_s);
    VT_WAIT_FOR(heard(u"inviteDetails"_s) == 5);
    // After the failure the count starts again from the shown page 3, so the same click asks for 2
    // once more and not for 1.
    EXPECT_EQ(lastParams(u"inviteDetails"_s).value("current", Json()), Json("2"));
}

TEST_F(InvitesPage, RecordCountsBeyondOnePageAndNone)
{
    // The page count comes from the reported total, not from the records sent. Totals of 0 and 10
    // fit one page and hide the pager; 11 needs two; 250000 would make 25000 pages and is capped
    // at 9999. The largest 64-bit total checks that rounding up does not overflow, and 25.7 still
    // gives 3.
    struct Case {
        Json total;
        int records;
        QString pages;
    };
    const Case cases[] = {
        { Json(0), 0, QString() },
        { Json(10), 10, QString() },
        { Json(11), 10, u"1 / 2"_s },
        { Json(250000), 10, u"1 / 9999"_s },
        { Json(std::numeric_limits<qint64>::max()), 10, u"1 / 9999"_s },
        { Json(25.7), 10, u"1 / 3"_s },
        // Beyond any count: the page reads as failed, nothing made up.
        { Json(1e20), 0, QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total.dump());
        server().setCommissionRecords(records(c.records), c.total);
        showInvites();
        selectTab(3);
        VT_WAIT_FOR(!invites()->recordsLoading() && heard(u"inviteDetails"_s) > 0);
        EXPECT_EQ(visibleIn(u"recordsPager"_s), !c.pages.isEmpty());
        if (!c.pages.isEmpty()) {
            EXPECT_EQ(textOf(u"pageText"_s), c.pages);
        }
        // A page that reads as failed has no records either, so it shows the same empty view as a
        // total of 0.
        EXPECT_EQ(visibleIn(u"recordsEmpty"_s), c.records == 0);
    }
    // The empty view's Refresh asks for page 1 again.
    server().setCommissionRecords({}, Json(0));
    showInvites();
    selectTab(3);
    VT_WAIT_FOR(visibleIn(u"recordsEmpty"_s));
    // Earlier rounds have already sent requests, so the new one is counted from here.
    const int before = heard(u"inviteDetails"_s);
    server().setCommissionRecords(records(2));
    clickIn(u"recordsRefresh"_s);
    VT_WAIT_FOR(heard(u"inviteDetails"_s) == before + 1 && invites()->records()->count() == 2);
}

TEST_F(InvitesPage, ASwipeMovesOneTab)
{
    showInvites();
    QQuickItem* pager = inTop(u"pager"_s);
    // Starting 200 right of the centre leaves room for the 350 pixel swipe, which ends 150 left of
    // it.
    const QPoint start = PageScene::centreOf(pager) + QPoint(200, 0);
    QTest::mousePress(&m_scene->window, Qt::LeftButton, {}, start);
    // The page view takes the finger's speed from the real time between the
    // moves (its own timer, not the events'): the pause is the finger's pace.
    for (int step = 1; step <= 10; ++step) {
        QTest::qWait(10);
        QTest::mouseMove(&m_scene->window, start - QPoint(step * 35, 0));
    }
    QTest::mouseRelease(&m_scene->window, Qt::LeftButton, {}, start - QPoint(350, 0));
    VT_WAIT_FOR(invites()->tabIndex() == 1);
    VT_WAIT_FOR(std::abs(pager->property("contentX").toDouble() - pager->width()) < 1);
}

TEST_F(InvitesPage, ATrackpadScrollRestsOnAPageAndReachesTheRecords)
{
    server().setCommissionRecords(records(2));
    showInvites();
    QQuickItem* pager = inTop(u"pager"_s);
    const QPointF at = pager->mapToScene(QPointF(pager->width() / 2, pager->height() / 2));
    // Sends steps of 30 until the distance is covered: 280 pixels take ten events, 300 in all. The
    // first is marked as the beginning, and a last event without movement ends the gesture.
    const auto scroll = [&](int pixels) {
        // A two-finger swipe: a run of small pixel steps 10 ms apart, as a trackpad sends them.
        for (int sent = 0; sent < pixels; sent += 30) {
            QWheelEvent event(at, m_scene->window.mapToGlobal(at), QPoint(-30, 0), QPoint(-120, 0), Qt::NoButton,
                Qt::NoModifier, sent == 0 ? Qt::ScrollBegin : Qt::ScrollUpdate, false);
            // The counter is shared with QTest's own mouse events, so time keeps moving forward
            // across real clicks and these hand-made events.
            event.setTimestamp(QTest::lastMouseTimestamp += 10);
            QCoreApplication::sendEvent(&m_scene->window, &event);
        }
        QWheelEvent end(at, m_scene->window.mapToGlobal(at), QPoint(), QPoint(), Qt::NoButton, Qt::NoModifier,
            Qt::ScrollEnd, false);
        end.setTimestamp(QTest::lastMouseTimestamp += 10);
        QCoreApplication::sendEvent(&m_scene->window, &end);
        // Its glide goes on after the fingers left; it rests on a page once
        // that has paused a while.
        VT_WAIT_FOR(!pager->property("flicking").toBool());
        // The pager must have set its alarm on the page's clock by now, otherwise advancing that
        // clock would settle nothing.
        ASSERT_GT(m_clock.pendingAlarms(), 0);
        m_clock.advance(150ms);
    };
    // At rest on a page, the one the tabs show.
    const auto restsOnAPage = [this, pager] {
        const double page = pager->property("contentX").toDouble() / pager->width();
        return std::abs(page - std::round(page)) < 0.01 && invites()->tabIndex() == int(std::lround(page));
    };
    const int before = heard(u"inviteDetails"_s);
    scroll(pager->width() * 0.4);
    VT_WAIT_FOR(invites()->tabIndex() > 0 && restsOnAPage());
    // On to the records, which load when their page is reached this way too.
    for (int tries = 0; tries < 6 && invites()->tabIndex() < 3; ++tries) {
        scroll(pager->width() * 0.6);
        VT_WAIT_FOR(restsOnAPage());
    }
    ASSERT_EQ(invites()->tabIndex(), 3);
    VT_WAIT_FOR(heard(u"inviteDetails"_s) > before && invites()->records()->count() == 2);
}

TEST_F(InvitesPage, TransferChecksTheAmountSendsItInUnitsAndReloadsQuietly)
{
    server().setConfigValue(u"currency_symbol"_s, "$");
    showInvites();
    selectTab(2);
    EXPECT_EQ(textOf(u"availableBalance"_s), u"$50.00"_s);
    openSheet(u"transferTile"_s, u"TransferSheet"_s);
    EXPECT_EQ(findItem(sheet(u"TransferSheet"_s), u"sheetBalance"_s)->property("text").toString(),
        tx().panelAvailableBalance() + u": $50.00"_s);
    saveScreenshot(u"invites-transfer-sheet"_s);

    // Less than a hundredth is nothing to move: refused, never sent as 0.
    for (const char* entry : { "", "0", "-5", "abc", "nan", "inf", "0.001", "1e-12" }) {
        SCOPED_TRACE(entry);
        typeInSheet(u"TransferSheet"_s, u"amountField"_s, QString::fromLatin1(entry));
        clickInSheet(u"TransferSheet"_s, u"submitButton"_s);
        VT_WAIT_FOR(toastShown(tx().panelTransferAmountInvalid()));
        // The next entry is refused with the same text, so a toast left over would satisfy its
        // wait too early. The sheet has to stay open for that entry.
        dismissToastsOnly();
        ASSERT_TRUE(sheet(u"TransferSheet"_s)) << "a check failure keeps the sheet";
    }
    // One hundredth more than the balance of 50.00, the smallest amount that must be refused.
    typeInSheet(u"TransferSheet"_s, u"amountField"_s, u"50.01"_s);
    clickInSheet(u"TransferSheet"_s, u"submitButton"_s);
    VT_WAIT_FOR(toastShown(tx().panelInsufficientBalance()));
    dismissToastsOnly();
    EXPECT_EQ(heard(u"transfer"_s), 0);

    // The whole balance passes; ten is sent as the real number 10.0.
    typeInSheet(u"TransferSheet"_s, u"amountField"_s, u"10"_s);
    // Taken before the submit, because the reload follows on its own as soon as the transfer
    // succeeds.
    const int invitesBefore = heard(u"invite"_s);
    clickInSheet(u"TransferSheet"_s, u"submitButton"_s);
    VT_WAIT_FOR(toastShown(tx().panelTransferSuccess()));
    EXPECT_EQ(lastParams(u"transfer"_s),
        (Json { { "token", m_token.toStdString() }, { "safeVersion", "3.0" }, { "transfer_amount", 10.0 } }));
    // The comparison above treats 10 and 10.0 as equal. The written form shows that the amount
    // really goes out as a real number.
    EXPECT_EQ(lastParams(u"transfer"_s)["transfer_amount"].dump(), "10.0");
    VT_WAIT_FOR(!sheet(u"TransferSheet"_s));
    VT_WAIT_FOR(heard(u"invite"_s) == invitesBefore + 1);
    VT_WAIT_FOR(textOf(u"availableBalance"_s) == u"$40.00"_s);
    EXPECT_FALSE(invites()->loading());
    dismissToastsOnly();

    openSheet(u"transferTile"_s, u"TransferSheet"_s);
    // Exactly what is left after 50 - 10, so the balance itself is still allowed.
    typeInSheet(u"TransferSheet"_s, u"amountField"_s, u"40"_s);
    clickInSheet(u"TransferSheet"_s, u"submitButton"_s);
    VT_WAIT_FOR(toastShown(tx().panelTransferSuccess()));
    EXPECT_EQ(lastParams(u"transfer"_s)["transfer_amount"].dump(), "40.0");
}

TEST_F(InvitesPage, WithdrawalChecksInOrderSendsTheChosenMethodAndReloadsNothing)
{
    server().setConfigValue(u"withdraw_methods"_s, Json::array());
    showInvites();
    selectTab(2);
    EXPECT_TRUE(visibleIn(u"noMethodsNote"_s));
    openSheet(u"withdrawTile"_s, u"WithdrawSheet"_s);
    EXPECT_FALSE(findItem(sheet(u"WithdrawSheet"_s), u"methodChips"_s)->isVisible());
    // Account and method are both missing here, and the account is reported first. The missing
    // method shows up once an account is entered.
    clickInSheet(u"WithdrawSheet"_s, u"submitButton"_s);
    VT_WAIT_FOR(toastShown(tx().panelWithdrawAccountEmpty()));
    dismissToastsOnly();
    typeInSheet(u"WithdrawSheet"_s, u"accountField"_s, u"me@pay.example"_s);
    clickInSheet(u"WithdrawSheet"_s, u"submitButton"_s);
    VT_WAIT_FOR(toastShown(tx().panelWithdrawMethodNotConfigured()));
    dismissToastsOnly();
    EXPECT_EQ(heard(u"withdraw"_s), 0);
    // A tap beside the sheet closes it.
    QTest::mouseClick(&m_scene->window, Qt::LeftButton, {}, QPoint(360, 40));
    VT_WAIT_FOR(!sheet(u"WithdrawSheet"_s));

    server().setConfigValue(u"withdraw_methods"_s, "USDT, PayPal");
    clickIn(u"refreshButton"_s);
    VT_WAIT_FOR(!invites()->loading());
    selectTab(2);
    openSheet(u"withdrawTile"_s, u"WithdrawSheet"_s);
    clickInSheet(u"WithdrawSheet"_s, u"method_PayPal"_s);
    // The spaces around the account are trimmed before it is sent, as the parameters below show.
    typeInSheet(u"WithdrawSheet"_s, u"accountField"_s, u"  me@pay.example "_s);
    const int invitesBefore = heard(u"invite"_s);
    // Counts requests of every kind, so a reload of anything at all after the withdrawal would be
    // noticed.
    const int sentBefore = requestsSent();
    clickInSheet(u"WithdrawSheet"_s, u"submitButton"_s);
    VT_WAIT_FOR(toastShown(tx().panelWithdrawSuccess()));
    EXPECT_EQ(lastParams(u"withdraw"_s),
        (Json { { "token", m_token.toStdString() }, { "safeVersion", "3.0" }, { "withdraw_method", "PayPal" },
            { "withdraw_account", "me@pay.example" } }));
    VT_WAIT_FOR(!sheet(u"WithdrawSheet"_s));
    EXPECT_EQ(requestsSent(), sentBefore + 1) << "the withdrawal alone, no reload after it";
    EXPECT_EQ(heard(u"invite"_s), invitesBefore);
}

TEST_F(InvitesPage, AnAnswerAfterTheSheetClosedStillToastsAndAfterThePageClosedNothing)
{
    showInvites();
    selectTab(2);
    openSheet(u"withdrawTile"_s, u"WithdrawSheet"_s);
    typeInSheet(u"WithdrawSheet"_s, u"accountField"_s, u"acct"_s);
    // The 400 ms leave time to drag the sheet away before the refusal arrives.
    server().setBehaviour(u"withdraw"_s, { ServerMode::Failure, 400, u"Try tomorrow"_s, 1 });
    clickInSheet(u"WithdrawSheet"_s, u"submitButton"_s);
    // A drag down on the sheet closes it while the request runs.
    QQuickItem* handle = findItem(sheet(u"WithdrawSheet"_s), u"sheetHandle"_s);
    // Starts just below the handle's centre and moves down in eight steps of 20, 160 pixels in
    // all.
    const QPoint from = PageScene::centreOf(handle) + QPoint(0, 20);
    QTest::mousePress(&m_scene->window, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 8; ++step)
        QTest::mouseMove(&m_scene->window, from + QPoint(0, step * 20), 10);
    QTest::mouseRelease(&m_scene->window, Qt::LeftButton, {}, from + QPoint(0, 160));
    VT_WAIT_FOR(!sheet(u"WithdrawSheet"_s));
    // The request outlives its sheet: the answer still reaches the page, which shows the server's
    // message.
    VT_WAIT_FOR(toastShown(u"Try tomorrow"_s));
    dismissToastsOnly();

    openSheet(u"transferTile"_s, u"TransferSheet"_s);
    typeInSheet(u"TransferSheet"_s, u"amountField"_s, u"1"_s);
    server().setBehaviour(u"transfer"_s, { ServerMode::Normal, 400, {}, 1 });
    clickInSheet(u"TransferSheet"_s, u"submitButton"_s);
    EXPECT_TRUE(findItem(sheet(u"TransferSheet"_s), u"submitSpinner"_s)->isVisible());
    // The page goes (its sheet with it); nothing follows.
    m_scene->overlays->top()->close();
    closeAllPages();
    VT_WAIT_FOR(depth() == 0);
    // The transfer's answer has to be in before the toasts are checked, or the list would be empty
    // simply because nothing had arrived yet.
    VT_WAIT_FOR(nothingInFlight());
    EXPECT_TRUE(toasts().isEmpty()) << toasts().join(u", "_s).toStdString();
}

// The account tab's Invite Friends reaches the page through the shell route
// that the panel services register.
TEST_F(InvitesPage, InviteFriendsOnTheAccountTabOpensIt)
{
    showShellPage(QUrl(u"qrc:/qt/qml/Vantorel/Pages/Panel/account/AccountTabView.qml"_s));
    clickIn(u"invitesRow"_s);
    // The shell page and the invites page on top of it make a depth of 2.
    VT_WAIT_FOR(depth() == 2 && settled());
    EXPECT_EQ(top()->objectName(), u"InvitesPage"_s);
    // This test does not go through showInvites(), so m_invites is null and the model is taken
    // from the top page.
    VT_WAIT_FOR(!topModel<InvitesModel>()->loading());
    clickIn(u"backButton"_s);
    VT_WAIT_FOR(depth() == 1 && settled());
}

} // namespace
