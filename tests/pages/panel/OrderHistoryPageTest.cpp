// The order history against the account stand-in: pages of ten, the search,
// status chips, period labels, amounts by the panel's divisor, the copy of a
// number, the failures, and the page index after a reload.
#include "MarkupTrap.h"
#include "PanelPageFixture.h"

#include "account/AccountSession.h"
#include "pages/panel/account/OrderHistoryModel.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using ServerMode = standin::AccountServer::Mode;

namespace {

// Twenty digits, long enough that the card shortens it to the first eight and last four,
// 20240307…9012, while the clipboard must receive the whole value.
const QString kLongTrade = u"20240307123456789012"_s;

class OrderHistoryPage : public PanelPageTest {
protected:
    // Seeds the account before a page exists, because open() makes the page fetch at once. The
    // token has to be saved first, as the order request is made for the signed-in user. A test
    // that wants another panel type or more orders sets them between this and open().
    void SetUp() override
    {
        PanelPageTest::SetUp();
        useBaseUrl();
        const Json answer = waitForTask(m_api->login(u"user@example.com"_s, u"secret-pass-1"_s));
        waitForTask(m_session->saveAuthToken(QString::fromStdString(answer["token"].get<std::string>())));
        setPanel("v2board");
        // Noon in local time keeps the calendar date well away from midnight, so the 2024/03/07
        // expected below does not depend on the zone of the machine.
        const qint64 day = QDateTime(QDate(2024, 3, 7), QTime(12, 0)).toSecsSinceEpoch();
        server().addOrder(kLongTrade, u"Pro"_s, u"year_price"_s, 1200, 3, day);
        server().addOrder(u"T-free"_s, u"Trial"_s, u"onetime"_s, 0, 4, day);
        const char* periods[] = { "month_price", "quarterly", "reset_price", "weekly" };
        // The expected counts below come from these cycles. With i from 0 to 22, i % 2 is zero
        // twelve times, giving twelve "Family Pack" orders, and i % 6 is 3 for i = 3, 9, 15 and
        // 21, giving four completed orders besides the long one. Row n of the first page is i = n
        // - 2, since two orders were added before the loop. Changing the bounds or a modulus
        // changes the counts and row checks.
        for (int i = 0; i < 23; ++i)
            server().addOrder(u"T%1"_s.arg(i, 3, 10, QChar(u'0')), i % 2 ? u"Basic"_s : u"Family Pack"_s,
                QString::fromLatin1(periods[i % 4]), 1000 + i, i % 6, day);
    }
    void TearDown() override
    {
        // The page is released here and not left to the fixture's destructor, so it is gone before
        // the base class starts to take down what it was built on.
        m_page.reset();
        PanelPageTest::TearDown();
    }
    void setPanel(const char* type)
    {
        // The panel type decides the divisor for amounts: the same 1200 reads ¥12.00 under v2board
        // and ¥1200.00 under SSPanel-Uim.
        m_session->saveAppConfigCache(Json { { "currency_symbol", "¥" }, { "panelType", type } });
    }
    // Services and the test clock go into the engine before anything is loaded, so the page finds
    // them while it is being created. The function returns once the first fetch has ended, whether
    // it succeeded or failed, so callers can check the result straight away. A failed ASSERT in
    // here leaves only this function, not the calling test.
    void open()
    {
        m_scene = std::make_unique<PageScene>();
        installPanelPageServices(m_scene->engine, services());
        installPageClock(m_scene->engine, m_clock);
        ASSERT_TRUE(m_scene->load(pageUnderLayer("import QtQuick", ""), u"qrc:/test/Scene.qml"_s, QSizeF(720, 900)));
        QQmlComponent component(&m_scene->engine, QUrl(u"qrc:/qt/qml/Vantorel/Pages/Panel/account/OrderHistoryPage.qml"_s));
        m_page.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(m_page) << component.errorString().toStdString();
        m_page->setParentItem(m_scene->root->childItems().first());
        m_page->setSize(QSizeF(720, 900));
        VT_WAIT_FOR(!history()->loading());
    }
    OrderHistoryModel* history() const { return m_page->property("model").value<OrderHistoryModel*>(); }
    QQuickItem* item(const QString& name) const { return findItem(m_page.get(), name); }
    QString text(const QString& name) const { return item(name)->property("text").toString(); }
    // Delegates repeat their object names on every card, so this gathers the text of all visible
    // matches, where text() reads a single item and needs that item to exist.
    QStringList shown(const QString& name) const
    {
        QStringList texts;
        for (QQuickItem* i : itemsBelow(m_page.get()))
            if (i->objectName() == name && i->isVisible())
                texts.append(i->property("text").toString());
        return texts;
    }
    // An index past the page gives an empty map, so a missing row shows up as a failed comparison
    // and not as a crash.
    QVariantMap row(int index) const { return history()->currentPageOrderRows().value(index).toMap(); }

    std::unique_ptr<QQuickItem> m_page;
};

TEST_F(OrderHistoryPage, PagesOfTenWithChipsLabelsAndAmounts)
{
    open();
    EXPECT_EQ(heard(u"orderList"_s), 1);
    // 25 orders are the long one, the free one and 23 from the loop; at ten a page that makes
    // three pages, the last holding five.
    EXPECT_EQ(history()->orders().size(), 25);
    EXPECT_EQ(history()->pageCount(), 3);
    EXPECT_EQ(text(u"countText"_s), u"Total 25 records"_s);
    EXPECT_EQ(text(u"pageText"_s), u"1 / 3"_s);
    VT_WAIT_FOR(shown(u"tradeNo"_s).size() >= 3);
    EXPECT_EQ(row(0)[u"tradeNo"_s], u"20240307…9012"_s);
    EXPECT_EQ(shown(u"copyHint"_s).value(0), u"Tap to copy order number"_s);
    EXPECT_EQ(row(0)[u"status"_s], u"Completed"_s);
    EXPECT_EQ(row(0)[u"statusColor"_s], u"#22C55E"_s);
    EXPECT_EQ(row(0)[u"period"_s], u"Yearly"_s);
    EXPECT_EQ(row(0)[u"amount"_s], u"¥12.00"_s);
    EXPECT_EQ(row(0)[u"date"_s], u"2024/03/07"_s);
    // Nothing to pay: "0" in green.
    EXPECT_EQ(row(1)[u"amount"_s], u"¥0"_s);
    EXPECT_TRUE(row(1)[u"free"_s].toBool());
    EXPECT_EQ(row(1)[u"status"_s], u"Discounted"_s);
    EXPECT_EQ(row(1)[u"period"_s], u"One-time"_s);
    // Row 4 is i = 2, whose period is reset_price. Row 5 is i = 3 with "weekly", a period that has
    // no label and is therefore shown as it came.
    EXPECT_EQ(row(4)[u"period"_s], u"Traffic Reset"_s);
    EXPECT_EQ(row(5)[u"period"_s], u"weekly"_s);
    // Row 7 is i = 5, so its status is 5, which has no chip of its own and falls back to the grey
    // one.
    EXPECT_EQ(row(7)[u"status"_s], u"Unknown"_s);
    EXPECT_EQ(row(7)[u"statusColor"_s], u"#9CA3AF"_s);

    EXPECT_FALSE(item(u"previousPage"_s)->property("active").toBool());
    m_scene->click(item(u"nextPage"_s));
    m_scene->click(item(u"nextPage"_s));
    EXPECT_EQ(text(u"pageText"_s), u"3 / 3"_s);
    EXPECT_EQ(history()->currentPageOrders().size(), 5);
    EXPECT_FALSE(item(u"nextPage"_s)->property("active").toBool());
    // A third click on the last page must leave the index at 2, the highest for three pages.
    m_scene->click(item(u"nextPage"_s));
    EXPECT_EQ(history()->pageIndex(), 2);
    // The list has to be at rest before the window is grabbed, or the picture could catch it in
    // motion.
    ASSERT_TRUE(waitUntilSettled(item(u"orderList"_s)));
    const QString dir = QStringLiteral(VANTOREL_BINARY_DIR) + u"/screenshots"_s;
    QDir().mkpath(dir);
    EXPECT_TRUE(m_scene->window.grabWindow().save(dir + u"/order-history.png"_s));

    // Typing on the third page returns to the first.
    m_scene->click(item(u"searchField"_s));
    for (const char c : std::string("COMPLETED"))
        QTest::keyClick(&m_scene->window, c);
    EXPECT_EQ(history()->pageIndex(), 0);
    // Capitals match the label "Completed", so the search ignores case and looks at the translated
    // status, not at the number 3. The five hits are the long order and i = 3, 9, 15 and 21.
    EXPECT_EQ(history()->filteredOrders().size(), 5);
    EXPECT_EQ(text(u"countText"_s), u"Found 5 / 25 records"_s);
    EXPECT_FALSE(item(u"pageText"_s)->isVisible());
    history()->setQuery(u"family"_s);
    EXPECT_EQ(history()->filteredOrders().size(), 12);
    // The stored period is year_price, so a hit for "yearly" shows that the label is searched as
    // well.
    history()->setQuery(u"yearly"_s);
    EXPECT_EQ(history()->filteredOrders().size(), 1);
    history()->setQuery(u"nothing like it"_s);
    VT_WAIT_FOR(item(u"emptyView"_s)->isVisible());
    EXPECT_EQ(text(u"emptyText"_s), u"No matching orders"_s);
    m_scene->click(item(u"clearSearch"_s));
    // Clearing has to empty both the model's query and the field, since either one alone would
    // leave the text and the list disagreeing.
    EXPECT_EQ(history()->query(), QString());
    EXPECT_EQ(item(u"searchField"_s)->property("text").toString(), QString());
    EXPECT_EQ(history()->currentPageOrders().size(), 10);
}

TEST_F(OrderHistoryPage, PlanNamesShowAsTyped)
{
    MarkupTrap trap;
    server().addOrder(u"T-marked"_s, trap.text(u"Plan"_s), u"month_price"_s, 1000, 3,
        QDateTime(QDate(2024, 3, 8), QTime(12, 0)).toSecsSinceEpoch());
    open();
    // Searching by the number leaves just the marked order, wherever it falls in the pages, so
    // exactly one item should carry the plan name.
    history()->setQuery(u"T-marked"_s);
    VT_WAIT_FOR(shown(u"planName"_s).contains(trap.text(u"Plan"_s)));
    EXPECT_EQ(trap.expectShownAsTyped(m_page.get()), 1);
}

TEST_F(OrderHistoryPage, ACardTapCopiesTheWholeNumber)
{
    open();
    VT_WAIT_FOR(shown(u"tradeNo"_s).size() >= 1);
    QQuickItem* first = nullptr;
    // Keeps the first card met in the item tree; the clipboard check below depends on that being
    // the card of the long order.
    for (QQuickItem* card : itemsBelow(m_page.get()))
        if (card->objectName() == u"orderCard"_s && !first)
            first = card;
    m_scene->click(first);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kLongTrade);
    VT_WAIT_FOR(item(u"snackBar"_s)->isVisible());
    EXPECT_EQ(text(u"snackText"_s), u"Copied order number 20240307…9012"_s);
    // It stays two seconds on the page clock, then fades out.
    ASSERT_EQ(m_clock.pendingAlarms(), 1);
    m_clock.advance(1999ms);
    EXPECT_EQ(m_clock.pendingAlarms(), 1);
    EXPECT_TRUE(item(u"snackBar"_s)->isVisible());
    m_clock.advance(1ms);
    VT_WAIT_FOR(!item(u"snackBar"_s)->isVisible());
}

TEST_F(OrderHistoryPage, WholeUnitPanelsShowAmountsAsSent)
{
    setPanel("SSPanel-Uim");
    open();
    EXPECT_EQ(row(0)[u"amount"_s], u"¥1200.00"_s);
}

TEST_F(OrderHistoryPage, FailuresShowTheErrorWithRetry)
{
    // The failure is good for one request only, so the retry below gets the normal answer with all
    // 25 orders.
    server().setBehaviour(u"orderList"_s, { ServerMode::Failure, 0, u"No orders for you"_s, 1 });
    open();
    EXPECT_EQ(history()->errorText(), u"No orders for you"_s);
    EXPECT_FALSE(item(u"footer"_s)->isVisible());
    m_scene->click(item(u"retryButton"_s));
    VT_WAIT_FOR(!history()->loading() && history()->orders().size() == 25);
    EXPECT_TRUE(item(u"footer"_s)->isVisible());

    // An order with nothing but its number is accepted, so absent members are tolerated; the next
    // answer fails because its amount is text and not a number.
    server().setAnswerMember(u"orderList"_s, u"data"_s, Json::array({ Json { { "trade_no", "only" } } }));
    history()->fetchOrderList();
    VT_WAIT_FOR(!history()->loading());
    EXPECT_EQ(history()->orders().size(), 1);
    // One malformed order fails the whole load; the orders stay in the state.
    server().setAnswerMember(u"orderList"_s, u"data"_s, Json::array({ Json { { "total_amount", "12" } } }));
    history()->fetchOrderList();
    VT_WAIT_FOR(!history()->loading());
    EXPECT_EQ(history()->errorText(), u"Network error, please try again later"_s);
    EXPECT_EQ(history()->orders().size(), 1);
    // An object where the list belongs also ends in an error, but with the text "ok" in place of
    // the network message.
    server().setAnswerMember(u"orderList"_s, u"data"_s, Json::object());
    history()->fetchOrderList();
    VT_WAIT_FOR(!history()->loading());
    EXPECT_EQ(history()->errorText(), u"ok"_s);
}

TEST_F(OrderHistoryPage, AReloadWithFewerOrdersKeepsThePageInRange)
{
    open();
    history()->nextPage();
    history()->nextPage();
    ASSERT_EQ(history()->pageIndex(), 2);
    // Twelve orders make two pages, so the old index 2 no longer exists. It is brought down to the
    // last page, index 1, which holds 12 - 10 = 2 orders, and does not go back to the first.
    Json few = Json::array();
    for (int i = 0; i < 12; ++i)
        few.push_back(Json { { "trade_no", QStringLiteral("F%1").arg(i).toStdString() }, { "total_amount", 100 } });
    server().setAnswerMember(u"orderList"_s, u"data"_s, few);
    m_scene->click(item(u"refreshButton"_s));
    // Waiting for the size as well as the end of loading makes sure the new list has arrived, as
    // the old 25 orders are still there until then.
    VT_WAIT_FOR(!history()->loading() && history()->orders().size() == 12);
    EXPECT_EQ(history()->pageIndex(), 1);
    EXPECT_EQ(history()->currentPageOrders().size(), 2);
    EXPECT_EQ(text(u"pageText"_s), u"2 / 2"_s);
}

} // namespace
