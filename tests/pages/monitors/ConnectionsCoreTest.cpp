// The connections page's polling and closing against the stand-in core as a
// real child process with its made-up connections.
#include "../../core/CoreLinkFixture.h"
#include "MonitorFixture.h"

#include "WaitFor.h"

#include "common/ClockWait.h"
#include "components/PageClock.h"
#include "pages/main/monitors/ConnectionsViewModel.h"

#include <QAbstractItemModelTester>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vantorel::test {
namespace {

class ConnectionsCoreTest : public CoreLinkTest, public MonitorState {
protected:
    ConnectionsCoreTest() { installPageClock(m_engine, m_clock); }

    MonitorPageServices services() { return monitorServices(path(QStringLiteral("tmp"))); }
    void startCore(int connections, CoreService::Limits limits = {})
    {
        setBehaviour("connections " + QByteArray::number(connections) + "\n");
        makeConnection(shortLimits(), standInPath(), std::move(limits));
        startAndInit();
    }
    // The core's calls; each list asked for is counted, and each answer that brought none.
    MonitorPageServices coreServices()
    {
        MonitorPageServices s = services();
        s.getConnections = [this]() -> QCoro::Task<std::optional<QList<TrackerInfo>>> {
            ++m_asked;
            QCoro::Task<std::optional<QList<TrackerInfo>>> asking = service().getConnections();
            std::optional<QList<TrackerInfo>> list;
            try {
                list = co_await asking;
            } catch (...) {
                ++m_unanswered;
                throw;
            }
            if (!list)
                ++m_unanswered;
            co_return list;
        };
        s.closeConnection = [this](QString id) { return service().closeConnection(std::move(id)); };
        s.closeConnections = [this] { return service().closeConnections(); };
        return s;
    }
    // The model as a page of the test's engine: its polls wait on the test's clock.
    void asPage(ConnectionsViewModel& model) { QQmlEngine::setContextForObject(&model, m_engine.rootContext()); }
    // Moves the clock on to the next poll whenever one is due, until the condition holds.
    template <class Condition> bool pollUntil(Condition condition, int timeout = 5000)
    {
        return QTest::qWaitFor(
            [&] {
                if (m_clock.pendingAlarms() > 0)
                    m_clock.advance(std::chrono::milliseconds(ConnectionsViewModel::kPollIntervalMs));
                return bool(condition());
            },
            timeout);
    }

    QQmlEngine m_engine;
    int m_asked = 0;
    int m_unanswered = 0;
};

QStringList ids(const ConnectionsViewModel& model)
{
    QStringList list;
    for (int row = 0; row < model.rows()->rowCount(); ++row)
        list.append(model.rows()->at(row).id);
    return list;
}

TEST_F(ConnectionsCoreTest, PollsEverySecondAfterTheLastAnswerAndFollowsTheCoresChanges)
{
    startCore(40);
    ConnectionsViewModel model;
    asPage(model);
    QAbstractItemModelTester tester(model.rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(model.rows(), &QAbstractItemModel::modelAboutToBeReset);
    model.attach(coreServices());
    VT_WAIT_FOR(model.rows()->rowCount() == 40);
    const QStringList first = ids(model);
    const qint64 upload = model.rows()->at(0).upload;

    // The next poll a second after the answer, not before.
    VT_WAIT_FOR(m_clock.pendingAlarms() == 1);
    EXPECT_EQ(m_asked, 1);
    m_clock.advance(std::chrono::milliseconds(ConnectionsViewModel::kPollIntervalMs - 1));
    EXPECT_FALSE(model.isPolling());
    m_clock.advance(1ms);
    EXPECT_TRUE(model.isPolling());
    VT_WAIT_FOR(m_asked == 2);

    // The stand-in closes some and opens others every second, and traffic grows.
    ASSERT_TRUE(pollUntil([&] { return ids(model) != first; }));
    EXPECT_EQ(model.rows()->rowCount(), 40);
    ASSERT_TRUE(pollUntil([&] { return model.rows()->at(0).upload != upload || model.rows()->at(0).id != first.at(0); }));
    EXPECT_EQ(resets.count(), 0);

    // Not shown: no more asking; shown again: it goes on.
    model.setActive(false);
    VT_WAIT_FOR(!model.isPolling());
    EXPECT_EQ(m_clock.pendingAlarms(), 0) << "no poll to come";
    const int asked = m_asked;
    const QStringList paused = ids(model);
    m_clock.advance(std::chrono::milliseconds(3 * ConnectionsViewModel::kPollIntervalMs));
    EXPECT_FALSE(model.isPolling());
    EXPECT_EQ(m_asked, asked);
    EXPECT_EQ(ids(model), paused);
    model.setActive(true);
    ASSERT_TRUE(pollUntil([&] { return ids(model) != paused; }));
}

TEST_F(ConnectionsCoreTest, TheSameBehaviourFileGivesTheSameConnections)
{
    startCore(5);
    ConnectionsViewModel model;
    asPage(model);
    model.attach(coreServices());
    VT_WAIT_FOR(model.rows()->rowCount() == 5);
    const QStringList first = ids(model);
    const TrackerInfo sample = model.rows()->at(0);
    EXPECT_FALSE(sample.metadata.host.isEmpty() && sample.metadata.destinationIP.isEmpty());
    EXPECT_GE(sample.chains.size(), 1);
    EXPECT_LE(sample.chains.size(), 3);
    model.setActive(false);
    VT_WAIT_FOR(!model.isPolling());
    waitForTask(connection().shutdownCoreConnection());
    startCore(5);
    ConnectionsViewModel again;
    asPage(again);
    again.attach(coreServices());
    VT_WAIT_FOR(again.rows()->rowCount() == 5);
    EXPECT_EQ(ids(again), first);
}

TEST_F(ConnectionsCoreTest, GarbageOrNoAnswerKeepsTheListAndPollingGoesOn)
{
    for (const QByteArray& rule : {QByteArray("garbage getConnections\n"), QByteArray("silent getConnections\n")}) {
        SCOPED_TRACE(rule.toStdString());
        // A short limit, so a silent core is a missed answer and not a three-minute wait.
        startCore(8, {{ActionMethod::getConnections, 400ms}});
        ConnectionsViewModel model;
        asPage(model);
        QSignalSpy resets(model.rows(), &QAbstractItemModel::modelAboutToBeReset);
        model.attach(coreServices());
        VT_WAIT_FOR(model.rows()->rowCount() == 8);
        const QStringList shown = ids(model);
        setBehaviour("connections 8\n" + rule);
        const int before = m_unanswered;
        ASSERT_TRUE(pollUntil([&] { return m_unanswered >= before + 2; }));
        EXPECT_EQ(ids(model), shown) << "the list stays";
        // The core answers again: the loop never ended.
        setBehaviour("connections 3\n");
        ASSERT_TRUE(pollUntil([&] { return model.rows()->rowCount() == 3; }));
        EXPECT_EQ(resets.count(), 0);
        model.setActive(false);
        VT_WAIT_FOR(!model.isPolling());
        waitForTask(connection().shutdownCoreConnection());
    }
}

TEST_F(ConnectionsCoreTest, ACrashOnGetConnectionsKeepsTheListAndThePageAlive)
{
    startCore(6);
    ConnectionsViewModel model;
    asPage(model);
    model.attach(coreServices());
    VT_WAIT_FOR(model.rows()->rowCount() == 6);
    const QStringList shown = ids(model);
    const int unanswered = m_unanswered;
    setBehaviour("connections 6\ncrash getConnections\n");
    ASSERT_TRUE(pollUntil([&] { return !connection().isCoreConnected(); }));
    // The poll that met the crash came back with nothing, and the next one went out.
    const int asked = m_asked;
    ASSERT_TRUE(pollUntil([&] { return m_unanswered > unanswered && m_asked > asked; }));
    EXPECT_EQ(ids(model), shown);
}

TEST_F(ConnectionsCoreTest, CloseOneAndCloseAll)
{
    startCore(10);
    ConnectionsViewModel model;
    asPage(model);
    model.attach(coreServices());
    VT_WAIT_FOR(model.rows()->rowCount() == 10);
    model.setActive(false);
    VT_WAIT_FOR(!model.isPolling());

    const QString gone = model.rows()->at(3).id;
    model.closeOneConnection(gone);
    VT_WAIT_FOR(!ids(model).contains(gone));
    EXPECT_EQ(model.rows()->rowCount(), 9) << "the refresh after the close, without waiting for a poll";

    const QStringList before = ids(model);
    model.closeAllConnections();
    VT_WAIT_FOR_MS([&] {
        for (const QString& id : before)
            if (ids(model).contains(id))
                return false;
        return true;
    }(), 3000);
}

TEST_F(ConnectionsCoreTest, TheStandInPushesRequestsAndLogLinesOnlyWhileTheirFeedsAreOn)
{
    setBehaviour("requests 100\nlogs 50\n");
    makeConnection(shortLimits());
    startAndInit();
    int requests = 0;
    int logs = 0;
    QObject::connect(&connection(), &CoreConnection::coreEvent, [&](const CoreEvent& event) {
        if (event.type == CoreEventType::request)
            ++requests;
        else if (event.type == CoreEventType::log)
            ++logs;
    });
    // An answer the stand-in holds back for a while of its own: what its feeds
    // pushed meanwhile comes before it on the link.
    auto quietWhile = [this] {
        setBehaviour("requests 100\nlogs 50\nslow getConnections 400\n");
        waitForTask(service().getConnections());
        setBehaviour("requests 100\nlogs 50\n");
    };
    quietWhile();
    EXPECT_EQ(requests + logs, 0) << "listener and log feed are off";
    ASSERT_TRUE(waitForTask(service().startListener()));
    service().startLog();
    VT_WAIT_FOR(requests >= 40 && logs >= 20);
    ASSERT_TRUE(waitForTask(service().stopListener()));
    service().stopLog();
    // Answered after the stop: everything pushed before it is in.
    waitForTask(service().getConnections());
    const int settled = requests + logs;
    quietWhile();
    EXPECT_EQ(requests + logs, settled);
}

// A poll in flight when a close sends its own refresh.
QCoro::Task<> pollWhileClosing(ConnectionsViewModel& model)
{
    QCoro::Task<> polling = model.refreshConnections();
    model.closeAllConnections();
    co_await polling;
}

// The answer of the newest request wins, whatever order the answers come in.
TEST_F(ConnectionsCoreTest, AnOlderAnswerLandingLastDoesNotBringClosedConnectionsBack)
{
    int asked = 0;
    MonitorPageServices s = services();
    // The first request (three connections) answers slowly, the second (one) soon.
    s.getConnections = [this, &asked]() -> QCoro::Task<std::optional<QList<TrackerInfo>>> {
        const int mine = ++asked;
        QList<TrackerInfo> list;
        for (int i = 0; i < (mine == 1 ? 3 : 1); ++i) {
            TrackerInfo info;
            info.id = u"c"_s + QString::number(i);
            list.append(info);
        }
        ClockWait answering(m_clock, mine == 1 ? 600ms : 50ms);
        co_await answering;
        co_return list;
    };
    s.closeConnections = []() -> QCoro::Task<bool> { co_return true; };
    ConnectionsViewModel model;
    asPage(model);
    model.setActive(false);
    model.attach(s);
    QCoro::Task<> both = pollWhileClosing(model);
    EXPECT_EQ(asked, 2);
    m_clock.advance(50ms);
    VT_WAIT_FOR(ids(model) == QStringList {u"c0"_s});
    m_clock.advance(550ms);
    // The older refresh ends once its answer is dropped or shown.
    waitForTask(std::move(both));
    EXPECT_EQ(ids(model), QStringList {u"c0"_s});
    EXPECT_EQ(m_clock.pendingAlarms(), 0);
}

QCoro::Task<> refreshWhileTyping(ConnectionsViewModel& model, const QString& query)
{
    QCoro::Task<> refreshing = model.refreshConnections();
    model.setTrackerQuery(query);
    co_await refreshing;
}

// The rows of an answer are planned off this thread against the rows shown;
// a query typed meanwhile changes those rows, and the answer must follow it.
TEST_F(ConnectionsCoreTest, AQueryTypedWhileAnAnswerIsPreparedFiltersThatAnswer)
{
    int asked = 0;
    MonitorPageServices s = services();
    // The second answer: c0 closed, c8 opened, everyone's traffic grew.
    s.getConnections = [&asked]() -> QCoro::Task<std::optional<QList<TrackerInfo>>> {
        const int mine = ++asked;
        QList<TrackerInfo> list;
        for (int i = mine - 1; i < 8 + mine - 1; ++i) {
            TrackerInfo info;
            info.id = u"c"_s + QString::number(i);
            info.metadata.host = i % 2 ? u"odd.example"_s : u"even.example"_s;
            info.upload = 100 * mine;
            list.append(info);
        }
        co_return list;
    };
    ConnectionsViewModel model;
    QAbstractItemModelTester tester(model.rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setActive(false);
    model.attach(s);
    waitForTask(model.refreshConnections());
    ASSERT_EQ(model.rows()->rowCount(), 8);

    waitForTask(refreshWhileTyping(model, u"odd"_s));
    EXPECT_EQ(ids(model), (QStringList {u"c1"_s, u"c3"_s, u"c5"_s, u"c7"_s}));
    for (int row = 0; row < model.rows()->rowCount(); ++row)
        EXPECT_EQ(model.rows()->at(row).upload, 200) << "row " << row;

    model.setTrackerQuery(QString());
    EXPECT_EQ(ids(model), (QStringList {u"c1"_s, u"c2"_s, u"c3"_s, u"c4"_s, u"c5"_s, u"c6"_s, u"c7"_s, u"c8"_s}));
}

} // namespace
} // namespace vantorel::test
