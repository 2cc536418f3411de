// The logs, connections and requests pages offscreen: real clicks, typing and
// wheel turns; what they show, where the list stays, the chips, the sheet.
#include "MonitorFixture.h"

#include "PageHarness.h"
#include "WaitFor.h"

#include "components/PageClock.h"
#include "components/ScaffoldState.h"
#include "pages/main/monitors/ConnectionsViewModel.h"
#include "pages/main/monitors/LogsViewModel.h"
#include "pages/main/monitors/RequestsViewModel.h"

#include <QDir>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace vantorel::test {
namespace {

// Fixture for tests that show one monitor page in an offscreen scene and drive it by input. A test
// calls showPage first, since the other helpers read the scene and page it sets. Then it waits for
// the list's row count, and for the layout to settle, before looking rows up by position.
class MonitorPagesView : public MonitorTest {
protected:
    // The graphics API has to be chosen before the first QQuickWindow is made, hence once for the
    // suite and not in showPage. The software renderer needs no GPU.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void TearDown() override
    {
        // The scene goes first, so the page and its engine are gone before the base class tears
        // down.
        m_scene.reset();
        MonitorTest::TearDown();
    }

    // The type is pasted into QML text, so it must name a type the page's imports provide. The
    // function returns void because the ASSERT macros need that.
    void showPage(const QByteArray& type, MonitorPageServices services)
    {
        m_scene = std::make_unique<PageScene>();
        // Services and clock have to be in the engine before load, which creates the page.
        installMonitorPageServices(m_scene->engine, std::move(services));
        installPageClock(m_scene->engine, m_clock);
        const QByteArray page = "        " + type + " { id: shown; objectName: \"page\"; anchors.fill: parent }";
        ASSERT_TRUE(m_scene->load(pageUnderLayer("import QtQuick\nimport Vantorel.Pages.Main", page),
            u"qrc:/test/MonitorHost.qml"_s, QSizeF(720, 720)));
        m_page = m_scene->find(u"page"_s);
        ASSERT_TRUE(m_page);
    }
    // Null when the page has no such property or its object is of another type, so callers check
    // it before use.
    template <class T> T* viewModel() const { return m_page->property("model").value<T*>(); }

    // The delegate of the list shown at the point of the list (in its own coordinates).
    QQuickItem* rowAt(QQuickItem* view, QPointF at) const
    {
        // Stays null when no row lies at the point.
        QQuickItem* item = nullptr;
        // itemAt wants content coordinates, so the scroll offset is added: with contentY at 600, a
        // point at y 300 asks for 900. x needs no such shift in a list that scrolls vertically.
        QMetaObject::invokeMethod(view, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(qreal, at.x()),
            Q_ARG(qreal, view->property("contentY").toReal() + at.y()));
        return item;
    }
    // Rows of the list in the item tree with the name, shown or not.
    QList<QQuickItem*> named(const QString& name) const
    {
        QList<QQuickItem*> found;
        // isVisible() is the effective state, so an item under a hidden parent is left out too.
        // The result follows the order of the tree walk, which the tests index into.
        for (QQuickItem* item : itemsBelow(m_scene->root.get()))
            if (item->objectName() == name && item->isVisible())
                found.append(item);
        return found;
    }
    void wheel(QQuickItem* over, int steps)
    {
        // Taken once, so all steps land on the same point even while the content moves below it.
        const QPointF at = PageScene::centreOf(over);
        for (int i = 0; i < steps; ++i) {
            // One step is one notch: 120 eighths of a degree, negative to scroll towards the end.
            // There is no pixel delta and no scroll phase, as with a plain mouse wheel.
            QWheelEvent event(at, m_scene->window.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
            QGuiApplication::sendEvent(&m_scene->window, &event);
        }
    }
    void screenshot(const QString& name)
    {
        // Settled first, or the picture could catch an animation half way. The picture is only
        // saved, not compared with another.
        ASSERT_TRUE(waitUntilSettled(m_page));
        const QString dir = QStringLiteral(VANTOREL_BINARY_DIR) + u"/screenshots";
        QDir().mkpath(dir);
        const QImage image = m_scene->window.grabWindow();
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(image.save(dir + u'/' + name));
    }

    std::unique_ptr<PageScene> m_scene;
    // Belongs to the scene's item tree, so it is valid only while m_scene lives.
    QQuickItem* m_page = nullptr;
};

TEST_F(MonitorPagesView, LogsShowNewestFirstAndTheLevelChipAndTheSearchFilter)
{
    showPage("LogsPage", services());
    ASSERT_TRUE(m_scene->find(u"emptyState"_s)->isVisible());
    // The levels take turns, ten entries each. Entry 29 is info (29 % 3 = 2) and carries the
    // markup; entry 28 is a warning (28 % 3 = 1).
    for (int i = 0; i < 30; ++i)
        pushLog(i % 3 == 0 ? LogLevel::error : (i % 3 == 1 ? LogLevel::warning : LogLevel::info),
            u"line "_s + QString::number(i) + (i == 29 ? u" <b>not bold</b>"_s : QString()));
    // The entries arrived while the page was open, so the refresh window has to end before the
    // list takes them.
    endRefreshWindow();
    QQuickItem* view = m_scene->find(u"logList"_s);
    VT_WAIT_FOR(view->isVisible() && view->property("count").toInt() == 30);
    // rowAt goes by geometry, so the rows must have their final places first.
    ASSERT_TRUE(waitUntilSettled(view));
    QQuickItem* top = rowAt(view, {10, 10});
    ASSERT_TRUE(top);
    EXPECT_EQ(top->property("payload").toString(), u"line 29 <b>not bold</b>"_s);
    QQuickItem* payload = findItem(top, u"logPayload"_s);
    EXPECT_EQ(payload->property("textFormat").toInt(), 0) << "plain text, never markup";
    screenshot(u"logs.png"_s);

    // The warning chip of the second row adds the keyword; the list shows warnings only.
    QQuickItem* second = rowAt(view, {10, top->height() + 10});
    ASSERT_EQ(second->property("levelName").toString(), u"warning"_s);
    m_scene->click(findItem(second, u"levelChip"_s));
    VT_WAIT_FOR(view->property("count").toInt() == 10);
    EXPECT_TRUE(m_scene->find(u"keywordRow"_s)->isVisible());

    // Typing in the search narrows further.
    m_scene->click(m_scene->find(u"searchButton"_s));
    // The keys go to the window, so they reach the search field only if the click on the button
    // gave it the focus. Capitals are typed on purpose: the payloads say "line" in lower case.
    // Entries 2, 20 and others hold the text as well, but the warning keyword still applies.
    for (const char c : QByteArray("LINE 2"))
        QTest::keyClick(&m_scene->window, c);
    VT_WAIT_FOR(view->property("count").toInt() == 3) << "lines 22, 25, 28";
    screenshot(u"logs-filtered.png"_s);
}

TEST_F(MonitorPagesView, AWheelTurnStopsFollowingAndTheRowUnderThePointerStays)
{
    // Pushed before the page exists, so they are there at its start and no refresh window has to
    // end.
    for (int i = 0; i < 200; ++i)
        pushLog(LogLevel::info, u"entry "_s + QString::number(i));
    showPage("LogsPage", services());
    auto* logs = viewModel<LogsViewModel>();
    ASSERT_TRUE(logs);
    QQuickItem* view = m_scene->find(u"logList"_s);
    VT_WAIT_FOR(view->property("count").toInt() == 200);
    ASSERT_TRUE(logs->autoScrollToEnd());
    ASSERT_TRUE(m_scene->find(u"followOn"_s));

    wheel(view, 5);
    VT_WAIT_FOR(!logs->autoScrollToEnd());
    // The position is recorded below, so the movement from the wheel must be over.
    VT_WAIT_FOR(!view->property("moving").toBool());
    // Measured from originY, as a ListView's content need not start at 0. The list has to be
    // clearly away from its top, or a row staying in place would prove nothing.
    ASSERT_GT(view->property("contentY").toReal(), view->property("originY").toReal() + 50);
    VT_WAIT_FOR(m_scene->find(u"followOff"_s) != nullptr);

    const QPointF at(20, 300);
    QQuickItem* under = rowAt(view, at);
    ASSERT_TRUE(under);
    // The text identifies the entry; the delegate pointer would not, since a list may rebuild or
    // reuse its delegates.
    const QString reading = under->property("payload").toString();
    const QPointF placed = under->mapToScene({0, 0});
    // Twenty newer entries go in above the row, so the list has to move its offset by their height
    // to keep the row still.
    for (int i = 200; i < 220; ++i)
        pushLog(LogLevel::info, u"entry "_s + QString::number(i));
    endRefreshWindow();
    VT_WAIT_FOR(view->property("count").toInt() == 220);
    ASSERT_TRUE(waitUntilSettled(view));
    QQuickItem* still = rowAt(view, at);
    ASSERT_TRUE(still);
    EXPECT_EQ(still->property("payload").toString(), reading);
    EXPECT_EQ(still->mapToScene({0, 0}), placed);

    // The button follows again: back at the top with the newest entry.
    m_scene->click(m_scene->find(u"followOff"_s));
    EXPECT_TRUE(logs->autoScrollToEnd());
    // Following is on at once, but the way back to the top may take time, so the position is
    // waited for, to within a pixel.
    VT_WAIT_FOR(qAbs(view->property("contentY").toReal() - view->property("originY").toReal()) < 1);
    EXPECT_EQ(rowAt(view, {10, 10})->property("payload").toString(), u"entry 219"_s);
}

// n sets the id, the host and the last part of the IP. Number 1 has no host, which gives a title
// made of the IP alone.
TrackerInfo sampleConnection(int n, QList<QString> chains)
{
    TrackerInfo info;
    info.id = u"c"_s + QString::number(n);
    // Taken from the real time, not from the test's clock, so a test can't rely on the exact age
    // shown.
    info.start = DateTime::fromQDateTime(QDateTime::currentDateTime().addSecs(-90));
    info.upload = 1536;
    info.download = 3 * 1024 * 1024;
    info.metadata.network = u"tcp"_s;
    info.metadata.host = n == 1 ? QString() : u"site-"_s + QString::number(n) + u".example"_s;
    info.metadata.destinationIP = u"203.0.113."_s + QString::number(n);
    info.metadata.destinationPort = u"443"_s;
    info.metadata.process = u"curl"_s;
    info.metadata.uid = 501;
    info.metadata.dnsMode = DnsMode::fakeIp;
    info.chains = std::move(chains);
    info.rule = u"DomainSuffix"_s;
    info.rulePayload = u"example"_s;
    return info;
}

TEST_F(MonitorPagesView, ConnectionRowsChipsIntoTheSearchTheSheetAndClosing)
{
    QList<TrackerInfo> open = {sampleConnection(0, {u"Auto Select"_s, u"🇯🇵 Tokyo 01"_s}),
        sampleConnection(1, {u"Auto Select"_s}), sampleConnection(2, {u"DIRECT"_s})};
    QStringList closed;
    MonitorPageServices s = services();
    // Each call answers with the list as it is at that moment, so a connection removed by
    // closeConnection is missing from the next answer.
    s.getConnections = [&open]() -> QCoro::Task<std::optional<QList<TrackerInfo>>> {
        std::optional<QList<TrackerInfo>> list = open;
        co_return list;
    };
    s.closeConnection = [&open, &closed](QString id) -> QCoro::Task<bool> {
        closed.append(id);
        open.removeIf([&id](const TrackerInfo& info) { return info.id == id; });
        co_return true;
    };
    showPage("ConnectionsPage", s);
    QQuickItem* view = m_scene->find(u"trackerList"_s);
    VT_WAIT_FOR(view->isVisible() && view->property("count").toInt() == 3);
    ASSERT_TRUE(waitUntilSettled(view));
    QQuickItem* first = rowAt(view, {10, 10});
    ASSERT_TRUE(first);
    EXPECT_EQ(findItem(first, u"trackerTitle"_s)->property("text").toString(), u"tcp://site-0.example/203.0.113.0:443"_s);
    const QString subtitle = findItem(first, u"trackerSubtitle"_s)->property("text").toString();
    // Only the end is compared, because the age before it depends on the real time. 1536 bytes are
    // 1.5 times 1024, hence 1.5KB.
    EXPECT_TRUE(subtitle.endsWith(u" ago · curl(501) · 1.5KB ↑ 3MB ↓"_s)) << subtitle.toStdString();
    EXPECT_EQ(findItem(rowAt(view, {10, first->height() + 10}), u"trackerTitle"_s)->property("text").toString(),
        u"tcp://203.0.113.1:443"_s);
    screenshot(u"connections.png"_s);

    // A chip opens the search with its name; a second one joins it.
    QList<QQuickItem*> chips = named(u"chainChip"_s);
    ASSERT_GE(chips.size(), 3);
    m_scene->click(chips.at(0));
    QQuickItem* field = nullptr;
    // The condition itself fills in field, so the pointer is the one from the last check.
    VT_WAIT_FOR((field = m_scene->find(u"trackerSearchField"_s)) != nullptr && field->isVisible());
    EXPECT_EQ(field->property("text").toString(), u"Auto Select"_s);
    // Connections 0 and 1 have this chain; number 2 has only DIRECT.
    VT_WAIT_FOR(view->property("count").toInt() == 2);
    // Looked up again because narrowing the list may have deleted the delegates found before. Of
    // the rows left, the first has both chains, so index 1 is its second chip.
    m_scene->click(named(u"chainChip"_s).at(1));
    VT_WAIT_FOR(view->property("count").toInt() == 1);
    EXPECT_EQ(field->property("text").toString(), u"Auto Select 🇯🇵 Tokyo 01"_s);
    // Closing the search shows all again.
    m_scene->click(m_scene->find(u"searchToggle"_s));
    VT_WAIT_FOR(view->property("count").toInt() == 3);

    // The row opens its details.
    m_scene->click(findItem(rowAt(view, {10, 10}), u"trackerTitle"_s));
    QQuickItem* sheet = nullptr;
    VT_WAIT_FOR((sheet = m_scene->find(u"connectionDetails"_s)) != nullptr);
    ASSERT_TRUE(waitUntilSettled(sheet));
    EXPECT_EQ(sheet->property("title").toString(), u"Connection details"_s);
    EXPECT_EQ(findItem(findItem(sheet, u"detail-host"_s), u"detailValue"_s)->property("text").toString(),
        u"site-0.example"_s);
    EXPECT_EQ(findItem(findItem(sheet, u"detail-rule"_s), u"detailValue"_s)->property("text").toString(),
        u"DomainSuffix(example)"_s);
    EXPECT_EQ(findItem(findItem(sheet, u"detail-dnsMode"_s), u"detailValue"_s)->property("text").toString(),
        u"fakeIp"_s);
    EXPECT_EQ(findItem(sheet, u"detail-specialProxy"_s), nullptr) << "an empty value leaves its row out";
    screenshot(u"connection-details.png"_s);
    ASSERT_TRUE(m_scene->overlays);
    m_scene->overlays->back();
    VT_WAIT_FOR(m_scene->find(u"connectionDetails"_s) == nullptr);

    // The close button of a row closes that connection; the list shows it gone.
    m_scene->click(findItem(rowAt(view, {10, 10}), u"closeConnection"_s));
    VT_WAIT_FOR(view->property("count").toInt() == 2);
    EXPECT_EQ(closed, QStringList {u"c0"_s});
}

TEST_F(MonitorPagesView, RequestsEmptyThenNewestAtTheTop)
{
    showPage("RequestsPage", services());
    EXPECT_TRUE(m_scene->find(u"emptyState"_s)->isVisible());
    // Numbers 0 to 39 arrive in turn, so 39 is the newest and has to be on top.
    for (int i = 0; i < 40; ++i)
        push(m_container->requestsProvider, sampleConnection(i, {u"🚀 Proxy"_s}));
    endRefreshWindow();
    QQuickItem* view = m_scene->find(u"trackerList"_s);
    VT_WAIT_FOR(view->isVisible() && view->property("count").toInt() == 40);
    ASSERT_TRUE(waitUntilSettled(view));
    EXPECT_EQ(findItem(rowAt(view, {10, 10}), u"trackerTitle"_s)->property("text").toString(),
        u"tcp://site-39.example/203.0.113.39:443"_s);
    screenshot(u"requests.png"_s);
}

} // namespace
} // namespace vantorel::test
