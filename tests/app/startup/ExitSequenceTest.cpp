/*
 * Checks that quitting the app runs its cleanup steps, survives failing and hanging ones and ends
 * the process exactly once. The first suite uses steps that only note their name, so order and
 * failures can be controlled exactly; the second runs the real proxy, DNS and core code against
 * fake tools. In both, exitProcess just records the exit code, which keeps the test alive and
 * makes a second exit visible. A watchdog limit is passed to each sequence: generous where the
 * steps should finish, short where it is meant to fire.
 */
#include "../FakeNetwork.h"
#include "AwaitTask.h"
#include "PageHarness.h"
#include "app/ExitSequence.h"
#include "app/platform/SystemDnsManager.h"
#include "app/platform/SystemProxyManager.h"
#include "core/CoreConnection.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QFile>
#include <QTimer>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <memory>
#include <optional>
#include <stdexcept>

using namespace vantorel;
using nlohmann::ordered_json;
using namespace std::chrono_literals;
using vantorel::test::waitForTask;

namespace {

// The name is taken by value so that the coroutine owns it. The exception is held in the task and
// comes out where the task is awaited, as with a real asynchronous step.
QCoro::Task<> record(QStringList* order, QString name, bool fail)
{
    order->append(name);
    if (fail)
        throw std::runtime_error(name.toStdString() + " failed");
    co_return;
}

// Hangs until the test lets it go (starts the timer).
QCoro::Task<> hangUntilReleased(QStringList* order, QString name, QTimer* release)
{
    // Noted before the wait, so a hung step still shows up in the order as started.
    order->append(name);
    // The timer is not running at this point, so the step stays suspended until a test starts it.
    co_await qCoro(release, &QTimer::timeout);
}

class ExitSequenceStepsTest : public test::TempHome {
protected:
    void SetUp() override
    {
        TempHome::SetUp();
        m_log = std::make_unique<DebugLogFile>([p = path(QStringLiteral("debug.log"))] { return p; });
    }
    void TearDown() override
    {
        m_log.reset();
        TempHome::TearDown();
    }
    // Builds steps that append their names to m_order. The names passed in choose one step to
    // throw and one to hang; an empty name matches none.
    ExitSteps steps(const QString& failing, const QString& hanging = {})
    {
        ExitSteps s;
        auto step = [this, failing, hanging](const QString& name) {
            // The names are captured by value because this lambda is called long after steps() has
            // returned.
            return [this, name, failing, hanging]() -> QCoro::Task<> {
                // The lambda is no coroutine itself. It hands on the task of a function that holds
                // its own arguments, so nothing captured here is needed while that task is
                // suspended.
                if (name == hanging)
                    return hangUntilReleased(&m_order, name, &m_release);
                return record(&m_order, name, name == failing);
            };
        };
        // This step and removeTray are plain functions that throw directly, while the others fail
        // through their task. The sequence has to catch both kinds.
        s.stopActivity = [this, failing] {
            m_order.append(QStringLiteral("stop"));
            if (failing == u"stop")
                throw std::runtime_error("stop failed");
        };
        s.saveState = step(QStringLiteral("save"));
        s.restoreDns = step(QStringLiteral("dns"));
        s.clearSystemProxy = step(QStringLiteral("proxy"));
        s.removeTray = [this, failing] {
            m_order.append(QStringLiteral("tray"));
            if (failing == u"tray")
                throw std::runtime_error("tray failed");
        };
        s.stopCore = step(QStringLiteral("core"));
        s.logExit = [this] { m_order.append(QStringLiteral("log")); };
        s.closeWindow = [this] { m_order.append(QStringLiteral("close")); };
        // A list rather than a single value, so that ending the process twice can be noticed.
        s.exitProcess = [this](int code) { m_exitCodes.append(code); };
        return s;
    }
    QString logText()
    {
        m_log->waitForWrites();
        QFile file(path(QStringLiteral("debug.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    std::unique_ptr<DebugLogFile> m_log;
    QTimer m_release;
    QStringList m_order;
    QList<int> m_exitCodes;
};

TEST_F(ExitSequenceStepsTest, AFailingStepNeverSkipsTheLaterOnes)
{
    const QStringList all{QStringLiteral("stop"), QStringLiteral("save"), QStringLiteral("dns"),
        QStringLiteral("proxy"), QStringLiteral("tray"), QStringLiteral("core"), QStringLiteral("log"),
        QStringLiteral("close")};
    // The empty name is the run in which nothing fails; after it, each step that can fail does so
    // once.
    for (const QString& failing : {QString(), QStringLiteral("stop"), QStringLiteral("save"), QStringLiteral("dns"),
             QStringLiteral("proxy"), QStringLiteral("tray"), QStringLiteral("core")}) {
        // One fixture serves all the runs, so the notes of the previous one have to go.
        m_order.clear();
        m_exitCodes.clear();
        ExitSequence sequence(steps(failing), m_log.get(), 5s);
        test::waitForTask(sequence.handleExit());
        EXPECT_EQ(m_order, all) << "failing: " << qPrintable(failing);
        // A failed step does not change the exit code: it is 0 in each run.
        EXPECT_EQ(m_exitCodes, QList<int>{0}) << "failing: " << qPrintable(failing);
        if (!failing.isEmpty()) {
            EXPECT_TRUE(logText().contains(QStringLiteral("failed, continuing"))) << qPrintable(failing);
        }
    }
}

TEST_F(ExitSequenceStepsTest, RunsOnceForRepeatedQuitRequests)
{
    ExitSequence sequence(steps({}), m_log.get(), 5s);
    // Two requests and the direct call below ask for the same exit, and together they may run the
    // steps only once.
    sequence.requestExit();
    sequence.requestExit();
    test::waitForTask(sequence.handleExit());
    // What the requests queued has run.
    ASSERT_TRUE(test::runQueuedCalls());
    EXPECT_EQ(m_order.count(QStringLiteral("core")), 1);
    EXPECT_EQ(m_exitCodes, QList<int>{0});
    EXPECT_TRUE(sequence.isExiting());
}

TEST_F(ExitSequenceStepsTest, WatchdogEndsTheProcessWhenAStepHangs)
{
    // The DNS step never ends by itself, so only the 150 ms limit can lead to an exit here.
    ExitSequence sequence(steps({}, QStringLiteral("dns")), m_log.get(), 150ms);
    sequence.requestExit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_exitCodes.isEmpty(); }, 3000));
    EXPECT_EQ(m_exitCodes, QList<int>{0});
    // In a normal run the window closes last. Here the watchdog has closed it, although the core
    // and log steps were not reached.
    EXPECT_TRUE(m_order.contains(QStringLiteral("close")));
    EXPECT_FALSE(m_order.contains(QStringLiteral("core"))) << "still waiting on the hung step";
    EXPECT_TRUE(logText().contains(QStringLiteral("[exit] watchdog fired")));
    // The hung step ends after all: the sequence's own end never exits a second time.
    m_release.setSingleShot(true);
    // A delay of 0 fires on the next turn of the event loop and resumes the suspended step.
    m_release.start(0);
    // "log" comes after "core", so once it appears the core step has run as well.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_order.contains(QStringLiteral("log")); }, 3000));
    EXPECT_TRUE(m_order.contains(QStringLiteral("core")));
    EXPECT_EQ(m_exitCodes.size(), 1);
}

// A save that waits (a locked keychain asking for its password) holds up none
// of the undo steps: they have run by the time the watchdog ends the process.
TEST_F(ExitSequenceStepsTest, AHangingSaveDelaysNoUndoStep)
{
    ExitSequence sequence(steps({}, QStringLiteral("save")), m_log.get(), 150ms);
    sequence.requestExit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_exitCodes.isEmpty(); }, 3000));
    // The DNS, proxy and tray steps ran while the save was still waiting. "core" and "log" are
    // missing because the sequence had not got past the save, and "close" comes from the watchdog.
    EXPECT_EQ(m_order, (QStringList{QStringLiteral("stop"), QStringLiteral("save"), QStringLiteral("dns"),
                           QStringLiteral("proxy"), QStringLiteral("tray"), QStringLiteral("close")}));
}

// The real managers against the fake networksetup and route, with the stand-in core running.
class ExitSequenceSystemTest : public test::FakeNetwork {
protected:
    // The base class sets up the fakes and the folder first, since the socket path, the tool
    // lookup and the log all come from it.
    void SetUp() override
    {
        FakeNetwork::SetUp();
        CoreConnection::Options options;
        options.socketPath = path(QStringLiteral("core.sock"));
        options.executablePath = QStringLiteral(VANTOREL_BIN_DIR "/QlxCore");
        options.limits.connectionWait = 3s;
        options.limits.launchWait = 5s;
        options.debugLog = log();
        m_core = std::make_unique<CoreConnection>(options);
        m_proxy = std::make_unique<SystemProxyManager>(ToolPaths::onPath(), ToolRunner(3s), log());
        m_dns = std::make_unique<SystemDnsManager>(path(QStringLiteral("system_dns.json")), ToolPaths::onPath(),
            ToolRunner(3s));
    }
    // Tools still running are ended first, because the work waiting for them uses the managers
    // that are destroyed next.
    void TearDown() override
    {
        endRunningTools();
        m_core.reset();
        m_dns.reset();
        m_proxy.reset();
        FakeNetwork::TearDown();
    }
    static ordered_json network(ordered_json extra = ordered_json::object())
    {
        ordered_json state{{"services",
                               {{{"name", "Wi-Fi"}, {"device", "en0"}, {"dns", {"1.1.1.1"}}},
                                   {{"name", "Ethernet"}, {"device", "en1"}, {"dns", ordered_json::array()}}}},
            {"defaultInterface", "en0"}};
        for (auto& [key, value] : extra.items())
            state[key] = value;
        return state;
    }
    // The app changed the machine: DNS resolver added, proxy set, core running.
    std::optional<qint64> prepare()
    {
        EXPECT_TRUE(waitForTask(m_proxy->setSystemProxy(7890, {QStringLiteral("localhost")})));
        // False puts the app's resolver in place and true restores the earlier one, which is what
        // the restoreDns step does.
        waitForTask(m_dns->setSystemDns(false));
        // An empty string means the core started; other text is the error.
        EXPECT_EQ(waitForTask(m_core->startCore()), QString());
        const auto record = m_core->processRecord();
        if (!record || !record->process)
            return std::nullopt;
        // The process id is taken while the core runs, so the test can still ask for that process
        // after the connection has been shut down.
        return record->process->processId();
    }
    // Sets only the steps that change the machine. The others stay empty, and the sequence has to
    // cope with that. The lambdas hold plain pointers, so the managers must outlive the sequence.
    ExitSteps steps()
    {
        ExitSteps s;
        SystemDnsManager* dns = m_dns.get();
        SystemProxyManager* proxy = m_proxy.get();
        CoreConnection* core = m_core.get();
        s.restoreDns = [dns] { return dns->setSystemDns(true); };
        s.clearSystemProxy = [proxy] { return clearOrThrow(proxy); };
        s.stopCore = [core] { return core->shutdownCoreConnection(); };
        s.exitProcess = [this](int code) { m_exitCodes.append(code); };
        return s;
    }
    // The manager reports a failure as false, but a step reports it by throwing. This turns one
    // into the other, so that the sequence notices a proxy that was not cleared.
    static QCoro::Task<> clearOrThrow(SystemProxyManager* proxy)
    {
        QCoro::Task<bool> clearing = proxy->clearSystemProxy();
        if (!co_await clearing)
            throw std::runtime_error("proxy not cleared");
    }
    // Signal 0 sends nothing and only asks whether the process exists. A process that has ended
    // but has not been collected by its parent still counts, so callers poll this while the event
    // loop runs.
    static bool processAlive(qint64 pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0; }

    std::unique_ptr<CoreConnection> m_core;
    std::unique_ptr<SystemProxyManager> m_proxy;
    std::unique_ptr<SystemDnsManager> m_dns;
    QList<int> m_exitCodes;
};

TEST_F(ExitSequenceSystemTest, QuitUndoesEverythingAndStopsTheCore)
{
    setState(network());
    const auto pid = prepare();
    ASSERT_TRUE(pid.has_value());
    // Makes sure the socket was there, so that its absence after the exit means something.
    ASSERT_TRUE(QFile::exists(path(QStringLiteral("core.sock"))));

    ExitSequence sequence(steps(), log(), 8s);
    waitForTask(sequence.handleExit());
    EXPECT_EQ(m_exitCodes, QList<int>{0});
    const ordered_json after = state();
    // The resolver the service had before prepare() changed it.
    EXPECT_EQ(after["services"][0]["dns"], ordered_json::array({"1.1.1.1"}));
    for (const char* service : {"Wi-Fi", "Ethernet"})
        EXPECT_EQ(after["proxy"][service]["-setwebproxystate"], ordered_json::array({"off"})) << service;
    // The process may take a moment to disappear after the sequence has finished.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !processAlive(*pid); }, 4000));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("core.sock"))));
}

TEST_F(ExitSequenceSystemTest, FailingToolsStillLeaveTheCoreStoppedAndTheOtherServicesCleared)
{
    struct Case {
        const char* name;
        ordered_json failures;
    };
    const Case cases[] = {
        {"dns restore fails", {{"-setdnsservers Wi-Fi", 1}}},
        {"proxy clear fails on one service", {{"-setwebproxystate Wi-Fi", 1}}},
    };
    for (const Case& c : cases) {
        setState(network());
        const auto pid = prepare();
        ASSERT_TRUE(pid.has_value()) << c.name;
        // The failures are added to the state as prepare() left it. Setting them earlier could
        // make prepare() itself fail, and starting from network() again would lose the changes the
        // exit has to undo.
        ordered_json failing = state();
        failing["failures"] = c.failures;
        setState(failing);

        ExitSequence sequence(steps(), log(), 8s);
        m_exitCodes.clear();
        waitForTask(sequence.handleExit());
        EXPECT_EQ(m_exitCodes, QList<int>{0}) << c.name;
        // Wi-Fi is the service that fails in both cases, so Ethernet shows that the rest is still
        // cleared.
        EXPECT_EQ(state()["proxy"]["Ethernet"]["-setwebproxystate"], ordered_json::array({"off"})) << c.name;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !processAlive(*pid); }, 4000)) << c.name;
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("core.sock")))) << c.name;
        // A fresh link for the next case.
        CoreConnection::Options options = m_core->options();
        // The options are copied out first, because the assignment destroys the old connection.
        m_core = std::make_unique<CoreConnection>(options);
    }
}

TEST_F(ExitSequenceSystemTest, HungDnsToolIsCutShortByTheWatchdog)
{
    setState(network());
    ASSERT_TRUE(prepare().has_value());
    ordered_json hanging = state();
    hanging["hang"] = ordered_json::array({"-setdnsservers"});
    setState(hanging);
    // Well below the 3 seconds the tool runner allows, so the watchdog fires before the hung tool
    // is cut off by its own limit.
    ExitSequence sequence(steps(), log(), 300ms);
    // The task is kept instead of awaited, so the test can watch for the exit code while the
    // sequence is still stuck.
    QCoro::Task<> exiting = sequence.handleExit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_exitCodes.isEmpty(); }, 3000));
    EXPECT_EQ(m_exitCodes, QList<int>{0});
    // The steps still under way (the hung DNS write, a proxy clear still
    // running its tools) run on the managers: they must end while those
    // live. The app's exit ends the tools here, and the sequence finishes
    // without ending the process a second time.
    CommandRunner::stopAll();
    waitForTask(std::move(exiting));
    // Still a single entry after the sequence has come to its own end.
    EXPECT_EQ(m_exitCodes, QList<int>{0});
    EXPECT_TRUE(ChildProcesses::pids().empty());
}

} // namespace
