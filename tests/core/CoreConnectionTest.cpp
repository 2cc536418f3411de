#include "CoreLinkFixture.h"

#include "common/AppLog.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vantorel::test {
namespace {

class CoreConnectionTest : public CoreLinkTest {};

// Polls while the event loop runs, so a bind done in the loop can finish. It looks for a file, not
// for a socket, so it tells nothing if a file was already at the path.
bool waitBound(const QString& socketPath)
{
    return QTest::qWaitFor([&] { return QFileInfo::exists(socketPath); }, 3000);
}

// The mode replaces the whole permission set: everything for the owner, nothing for others. The
// file is closed before it is run, because Linux refuses to execute a file still open for writing.
QString writeScript(const QString& path, const QByteArray& body)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("#!/bin/sh\n" + body + '\n');
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

TEST(CoreSocketPath, KeepsItsFormatForTheWholeRun)
{
    // The number is 0 or one to four digits without a leading zero, so 0 to 9999: "7" and "1203"
    // match, "07" and "12345" do not.
    const QString path = CoreConnection::coreSocketPath();
    EXPECT_TRUE(QRegularExpression(u"^/tmp/QlxSocket_(0|[1-9][0-9]{0,3})\\.sock$"_s).match(path).hasMatch())
        << qPrintable(path);
    EXPECT_EQ(CoreConnection::coreSocketPath(), path);
    EXPECT_TRUE(CoreConnection::coreExecutablePath().endsWith(u"/QlxCore"_s));
}

TEST_F(CoreConnectionTest, SocketFileIsPrivateAndAStaleOneIsReplaced)
{
    const QString socketPath = path(u"core.sock"_s);
    {
        QFile stale(socketPath);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("left over");
    }
    makeConnection(shortLimits());
    // The stale file is 9 bytes long and a socket has size 0, so the size shows the replacement,
    // which a check for existence could not.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(socketPath).size() == 0; }, 3000));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(socketPath).constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(CoreConnectionTest, BindFailureIsReportedAndRetriedOnTheNextStart)
{
    // A folder at the socket path cannot be replaced by binding.
    QDir(home()).mkdir(u"core.sock"_s);
    makeConnection(shortLimits());
    const QString first = waitForTask(service().startCore());
    EXPECT_TRUE(first.startsWith(u"[E-IPC-03] ipc listener bind failed: "_s)) << qPrintable(first);
    EXPECT_TRUE(debugLogText().contains(u"[E-IPC-03] ipc listener bind failed: "_s));

    QDir(home()).rmdir(u"core.sock"_s);
    // The failed start began a new bind; this start waits for it and launches.
    EXPECT_EQ(waitForTask(service().startCore()), QString());
    EXPECT_TRUE(service().isCoreConnected());
}

TEST_F(CoreConnectionTest, LaunchFailuresAreReportedWithTheirCause)
{
    CoreLimits limits = shortLimits();
    limits.launchWait = 400ms;

    makeConnection(limits, path(u"missing/QlxCore"_s));
    const QString missing = waitForTask(service().startCore());
    EXPECT_TRUE(missing.startsWith(u"[E-CORE-03] core start failed: "_s)) << qPrintable(missing);
    waitForTask(connection().shutdownCoreConnection());

    // exec puts sleep in the shell's place, so the child's own process id is that of sleep and
    // ending it leaves no second process behind. It does not connect, so the 400 ms run out.
    makeConnection(limits, writeScript(path(u"silent-core"_s), "exec sleep 30"));
    EXPECT_EQ(waitForTask(service().startCore()), u"[E-CORE-03] core did not connect within 400ms"_s);
    EXPECT_FALSE(connection().coreProcessId());
    waitForTask(connection().shutdownCoreConnection());

    makeConnection(limits, writeScript(path(u"failing-core"_s), "echo bad start >&2\nexit 3"));
    EXPECT_EQ(waitForTask(service().startCore()), u"[E-CORE-03] core exited before connecting (code=3)"_s);
    const auto record = connection().processRecord();
    // The record outlives the process: it still gives the exit code and the last output, where
    // text from stderr is tagged [err].
    ASSERT_TRUE(record);
    EXPECT_EQ(record->exitCode, 3);
    EXPECT_TRUE(record->outputTail.join(u'\n').contains(u"[err] bad start"_s));
    EXPECT_TRUE(debugLogText().contains(u"[E-CORE-03] core process exited code=3 launch=direct uptime="_s));
}

TEST_F(CoreConnectionTest, StopWithNothingRunningChangesNothing)
{
    makeConnection(shortLimits());
    EXPECT_FALSE(waitForTask(service().stopCore(true)));
}

TEST_F(CoreConnectionTest, RequestWaitsForTheConnectionThenIsSent)
{
    makeConnection(shortLimits());
    std::optional<qint64> memory;
    auto request = storeResultOf(service().getMemory(), memory);
    // Zero shows that the request is still held back: it gets an entry once it is sent, and there
    // is no core yet to send it to.
    EXPECT_EQ(connection().pendingRequestCount(), 0);
    EXPECT_EQ(waitForTask(service().startCore()), QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return memory.has_value(); }, 3000));
    EXPECT_GT(*memory, 0);
}

TEST_F(CoreConnectionTest, NoConnectionWithinTheLimitSendsNothing)
{
    CoreLimits limits = shortLimits();
    // No core is started in this test, so the request gives up after 100 ms and yields the default
    // Traffic, with one line in the app log and no entry left.
    limits.connectionWait = 100ms;
    makeConnection(limits);
    QStringList appLog;
    setAppLogSink([&](LogLevel, const QString& text) { appLog.append(text); });
    EXPECT_EQ(waitForTask(service().getTraffic(false)), Traffic());
    // The sink refers to the local list, so it is taken out before the first check that can leave
    // the test.
    setAppLogSink({});
    EXPECT_EQ(connection().pendingRequestCount(), 0);
    ASSERT_EQ(appLog.size(), 1);
    EXPECT_TRUE(appLog[0].contains(u"Invoke pre getTraffic timeout"_s)) << qPrintable(appLog[0]);
}

TEST_F(CoreConnectionTest, OnlyTheChildMayConnectAndOnlyOnce)
{
    makeConnection(shortLimits());
    ASSERT_TRUE(waitBound(path(u"core.sock"_s)));

    // Before any core runs, and while ours is connected: both refused.
    for (int round = 0; round < 2; ++round) {
        if (round == 1)
            startAndInit();
        QLocalSocket intruder;
        QSignalSpy ended(&intruder, &QLocalSocket::disconnected);
        intruder.connectToServer(path(u"core.sock"_s));
        // Connecting succeeds, as the system completes it for a listening socket before the server
        // looks at it. The refusal shows as a disconnect afterwards.
        ASSERT_TRUE(intruder.waitForConnected(2000));
        ASSERT_TRUE(ended.wait(3000)) << "round " << round;
    }
    EXPECT_EQ(debugLogText().count(u"[core] refused a connection on the core socket: pid="_s
                                   + QString::number(QCoreApplication::applicationPid())),
              2);
    // The core's own connection is untouched.
    EXPECT_TRUE(service().isCoreConnected());
    EXPECT_TRUE(waitForTask(service().getIsInit()));
    EXPECT_FALSE(debugLogText().contains(u"E-CORE-01"_s));
}

TEST_F(CoreConnectionTest, SilentCoreGivesEachNoAnswerValueAfterItsLimit)
{
    // The third argument sets limits by method. The five that will go unanswered get 200 ms each,
    // so the whole series takes about a second.
    makeConnection(shortLimits(), standInPath(),
                   {{ActionMethod::setupConfig, 200ms}, {ActionMethod::asyncTestDelay, 200ms},
                    {ActionMethod::getConnections, 200ms}, {ActionMethod::getConfig, 200ms},
                    {ActionMethod::getProxies, 200ms}});
    startAndInit();
    setBehaviour("silent setupConfig\nsilent asyncTestDelay\nsilent getConnections\nsilent getConfig\n"
                 "silent getProxies\n");
    // Answered requests keep their entries until their guards too (initClash: 10 s).
    const qsizetype before = connection().pendingRequestCount();

    // The value for no answer depends on the result type: an error text, a delay of -1, an empty
    // optional, an error result or empty data. None of these calls throws, so a caller has to look
    // at the value.
    EXPECT_EQ(waitForTask(service().setupConfig({})), u"[E-CORE-05] core no response: setupConfig"_s);
    EXPECT_EQ(waitForTask(service().asyncTestDelay(u"A"_s, u"http://t"_s)), (Delay {u"A"_s, u"http://t"_s, -1}));
    EXPECT_EQ(waitForTask(service().getConnections()), std::nullopt);
    EXPECT_EQ(waitForTask(service().getConfig(path(u"x.yaml"_s))),
              Result<AnyValue>::error(u"[E-CORE-05] core no response: getConfig"_s));
    EXPECT_EQ(waitForTask(service().getProxies()), ProxiesData());
    // Each entry is removed 300 ms after its limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return connection().pendingRequestCount() == before; }, 2000));
    EXPECT_TRUE(service().isCoreConnected());
}

TEST_F(CoreConnectionTest, LateReplyIsIgnored)
{
    makeConnection(shortLimits(), standInPath(), {{ActionMethod::getIsInit, 100ms}});
    startAndInit();
    // The reply comes at 250 ms, after the limit of 100 ms but before the entry goes at about 400
    // ms, which is 300 ms after the limit. It therefore meets an entry whose request has already
    // been answered.
    setBehaviour("slow getIsInit 250\n");
    const qsizetype before = connection().pendingRequestCount();
    EXPECT_FALSE(waitForTask(service().getIsInit()));
    EXPECT_EQ(connection().pendingRequestCount(), before + 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return connection().pendingRequestCount() == before; }, 2000));
    // The late reply arrives and changes nothing; the link goes on.
    setBehaviour("");
    EXPECT_TRUE(waitForTask(service().getIsInit()));
}

TEST_F(CoreConnectionTest, KilledCoreAnswersEveryWaitingRequestAtOnceAndReportsACrash)
{
    // With limits of 60 s, answers that arrive within 5 s must come from the end of the connection
    // and not from a timeout.
    makeConnection(shortLimits(), standInPath(),
                   {{ActionMethod::getProxies, 60s}, {ActionMethod::setupConfig, 60s},
                    {ActionMethod::asyncTestDelay, 60s}});
    startAndInit();
    setBehaviour("silent getProxies\nsilent setupConfig\nsilent asyncTestDelay\n");
    QSignalSpy events(&connection(), &CoreConnection::coreEvent);
    const qsizetype before = connection().pendingRequestCount();

    std::optional<ProxiesData> proxies;
    std::optional<QString> setup;
    std::optional<Delay> delay;
    auto a = storeResultOf(service().getProxies(), proxies);
    auto b = storeResultOf(service().setupConfig({}), setup);
    auto c = storeResultOf(service().asyncTestDelay(u"P"_s, u"http://t"_s), delay);
    // The kill waits until all three are registered; one not yet sent could be missing from the
    // last actions in the report.
    ASSERT_TRUE(QTest::qWaitFor([&] { return connection().pendingRequestCount() == before + 3; }, 3000));

    const auto pid = connection().coreProcessId();
    ASSERT_TRUE(pid);
    QElapsedTimer clock;
    clock.start();
    ::kill(pid_t(*pid), SIGKILL);
    ASSERT_TRUE(QTest::qWaitFor([&] { return proxies && setup && delay; }, 5000));
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(*proxies, ProxiesData());
    EXPECT_EQ(*setup, u"[E-CORE-05] core no response: setupConfig"_s);
    EXPECT_EQ(delay->value, -1);
    EXPECT_FALSE(service().isCoreConnected());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !events.isEmpty(); }, 2000));
    const auto crash = events.takeLast().at(0).value<CoreEvent>();
    EXPECT_EQ(crash.type, CoreEventType::crash);
    EXPECT_EQ(crash.data.json(), Json("socket done"));

    const QString log = debugLogText();
    // exitCode is 9, the number of SIGKILL, since the process had no exit code of its own. The
    // actions are listed oldest first, each with its age in seconds to one decimal, so the order
    // of the three calls above matters.
    static const QRegularExpression report(
        uR"(\[E-CORE-01\] core crash \| launch=direct uptime=\d+\.\ds exitCode=9 lastActions=\[initClash -\d+\.\ds, getProxies -\d+\.\ds, setupConfig -\d+\.\ds, asyncTestDelay -\d+\.\ds\])"_s);
    EXPECT_TRUE(report.match(log).hasMatch()) << qPrintable(log);
    // The stand-in's info lines stay in the tail but out of the report.
    EXPECT_TRUE(log.contains(u"[E-CORE-02] core output tail"_s));
    EXPECT_FALSE(log.contains(u"level=info"_s));
    const auto record = connection().processRecord();
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->outputTail.join(u'\n').contains(u"level=info"_s));
}

TEST_F(CoreConnectionTest, StoppedCoreIsNoCrash)
{
    makeConnection(shortLimits());
    startAndInit();
    QSignalSpy events(&connection(), &CoreConnection::coreEvent);
    EXPECT_TRUE(waitForTask(service().stopCore(true)));
    EXPECT_FALSE(service().isCoreConnected());
    // A crash event could still be queued when stopCore() returns; running the loop once lets it
    // show up before the spy is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(events.isEmpty());
    // And it starts again on the same socket; a report of the stopped one would have come before.
    EXPECT_EQ(waitForTask(service().startCore()), QString());
    EXPECT_FALSE(debugLogText().contains(u"E-CORE-01"_s));
    EXPECT_FALSE(debugLogText().contains(u"core process exited"_s));
}

// The link is strict UTF-8: a malformed reply is dropped, and the log gets
// its size and a masked start, never its text (a reply can be a profile).
TEST_F(CoreConnectionTest, InvalidUtf8DropsTheLineAndLogsOnlyAMaskedExcerpt)
{
    makeConnection(shortLimits());
    startAndInit();
    setBehaviour("badutf8 getProxyExitCountry\n");
    // The malformed reply is dropped and cannot end the request, which therefore runs into this
    // 300 ms limit and yields no value.
    EXPECT_EQ(waitForTask(connection().invokeCore<QString>(ActionMethod::getProxyExitCountry, Json("P"), 300ms)),
        std::nullopt);
    const QString log = debugLogText();
    const qsizetype at = log.indexOf(u"[core] dropped a core line | error: invalid UTF-8 in a core line of "_s);
    ASSERT_GE(at, 0) << log.toStdString();
    const QString entry = log.mid(at, log.indexOf(u'\n', at) - at);
    EXPECT_FALSE(entry.contains(u"bad"_s)) << entry.toStdString();
    EXPECT_FALSE(entry.contains(u"getProxyExitCountry"_s)) << entry.toStdString();
    EXPECT_TRUE(entry.contains(u"bytes: {\"****"_s)) << entry.toStdString();
    EXPECT_LT(entry.size(), 160);
    EXPECT_TRUE(waitForTask(service().getIsInit())) << "the link goes on";
}

TEST_F(CoreConnectionTest, ReplyOfTheWrongTypeFailsTheRequest)
{
    makeConnection(shortLimits());
    startAndInit();
    try {
        // getMemory answers with a string, so reading it as a bool fails. The error passes through
        // waitForTask() as an exception, unlike a timeout, which gives an empty optional.
        waitForTask(connection().invokeCore<bool>(ActionMethod::getMemory));
        ADD_FAILURE() << "no error";
    } catch (const CoreError& error) {
        EXPECT_TRUE(error.message().startsWith(u"[E-CORE-05] unexpected response type for getMemory: string ("_s))
            << qPrintable(error.message());
    }
}

// The replies' bytes as a core may write them: each case's chunks go out as
// separate writes of a small child core, and every reply must reach its request
// whole and once, whatever the chunks were.
TEST_F(CoreConnectionTest, LinesAreFramedWhateverTheChunks)
{
    // The plan is written before the requests exist, so a reply names its request by position:
    // "@0" for the first, "@1" for the second.
    const auto reply = [](int request, const std::string& answer) {
        return R"({"id":"@)" + std::to_string(request) + R"(","method":"getProxyExitCountry","code":0,"data":")"
            + answer + R"("})";
    };
    const std::string one = reply(0, "one");
    const std::string two = reply(1, "two");
    struct Case {
        const char* name;
        int requests;
        Json writes; // texts, or a number: a pause in milliseconds before the next write
        bool exits;
    };
    // The first case cuts after 20 characters, right behind the "method" key and its colon. In the
    // CRLF case the CR already ends the first line and the LF comes 30 ms later; it belongs to
    // that same line end and must not count as a line of its own. In the last case the core's exit
    // is what completes the line.
    const Case cases[] = {
        { "a line split across writes", 1, Json::array({ one.substr(0, 20), 30, one.substr(20) + "\n" }), false },
        { "two lines in one write", 2, Json::array({ one + "\n" + two + "\n" }), false },
        { "a bare CR ends a line", 2, Json::array({ one + "\r" + two + "\r" }), false },
        { "a CRLF across writes", 2, Json::array({ one + "\r", 30, "\n" + two + "\r\n" }), false },
        { "a last line without an end before the core exits", 1, Json::array({ one }), true },
    };
    const QByteArray environment = qgetenv("VT_CHUNK_PLAN");
    const QString planFile = path(u"plan.json"_s);
    qputenv("VT_CHUNK_PLAN", planFile.toUtf8());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The child first awaits the requests, so no reply goes out before its request is there.
        // The CRLF case becomes: await 2, send, pause 30, send.
        Json plan = Json::array({ Json::array({ "await", c.requests }) });
        for (const Json& write : c.writes)
            plan.push_back(write.is_number() ? Json::array({ "pause", write }) : Json::array({ "send", write }));
        if (c.exits) {
            plan.push_back(Json::array({ "stdout", "last words without an end" }));
            plan.push_back(Json::array({ "exit", 3 }));
        }
        QFile file(planFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray::fromStdString(plan.dump()));
        file.close();
        if (m_connection)
            waitForTask(m_connection->shutdownCoreConnection());
        // The debug log grows over all cases, so each one reads from its own start. That is noted
        // after the old core's shutdown, which keeps the old core's last lines out.
        const qsizetype logStart = debugLogText().size();
        const auto log = [&] { return debugLogText().mid(logStart); };
        makeConnection(shortLimits(), QStringLiteral(VANTOREL_SOURCE_DIR "/tests/core/fakes-link/chunked-core"));
        ASSERT_EQ(waitForTask(service().startCore()), QString());

        // The outer optional tells whether the task has ended, the inner one whether the core gave
        // an answer. Without the outer one, a timeout would look like a request still running.
        std::optional<std::optional<QString>> first;
        std::optional<std::optional<QString>> second;
        auto a = storeResultOf(connection().invokeCore<QString>(ActionMethod::getProxyExitCountry, Json("a")), first);
        std::optional<QCoro::Task<>> b;
        if (c.requests == 2)
            b.emplace(storeResultOf(connection().invokeCore<QString>(ActionMethod::getProxyExitCountry, Json("b")), second));
        ASSERT_TRUE(QTest::qWaitFor([&] { return first && (c.requests == 1 || second); }, 5000));
        EXPECT_EQ(*first, u"one"_s);
        if (c.requests == 2) {
            EXPECT_EQ(*second, u"two"_s);
        }
        EXPECT_FALSE(log().contains(u"dropped a core line"_s)) << qPrintable(log());
        if (c.exits) {
            // Its last output, though unterminated, is in the crash report.
            ASSERT_TRUE(QTest::qWaitFor([&] { return log().contains(u"[E-CORE-02]"_s); }, 5000));
            EXPECT_TRUE(log().contains(u"[out] last words without an end"_s)) << qPrintable(log());
        }
    }
    // A null array means the variable was not set at all; one set to an empty text is put back as
    // such.
    if (environment.isNull())
        qunsetenv("VT_CHUNK_PLAN");
    else
        qputenv("VT_CHUNK_PLAN", environment);
}

TEST_F(CoreConnectionTest, CrashMethodEndsTheCore)
{
    makeConnection(shortLimits());
    startAndInit();
    QSignalSpy events(&connection(), &CoreConnection::coreEvent);
    EXPECT_FALSE(waitForTask(service().crash()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !events.isEmpty(); }, 3000));
    EXPECT_EQ(events.last().at(0).value<CoreEvent>().type, CoreEventType::crash);
    const QString log = debugLogText();
    EXPECT_TRUE(log.contains(u"[E-CORE-01] core crash"_s));
    EXPECT_TRUE(log.contains(u"level=error msg=\"crash requested\""_s)) << qPrintable(log);
}

} // namespace
} // namespace vantorel::test
