#include "core/MixedPortCheck.h"

#include "LifecycleFakes.h"
#include "TempHome.h"
#include "AwaitTask.h"
#include "common/DebugLogFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <memory>

#include <unistd.h>

using namespace vantorel;
using namespace std::chrono_literals;
using test::waitForTask;

namespace {

// The same file that LeftoverCore starts, so a leftover is recognised by its full path.
const QString kCorePath = QStringLiteral(VANTOREL_BIN_DIR "/QlxCore");

class MixedPortCheckTest : public test::TempHome {
protected:
    void SetUp() override
    {
        TempHome::SetUp();
        m_tools = std::make_unique<test::LifecycleFakeTools>(path(QStringLiteral("calls.log")));
        m_log = std::make_unique<DebugLogFile>([this] { return path(QStringLiteral("debug.log")); });
    }
    void TearDown() override
    {
        // The log finds its file through path(), so it goes while the base fixture is still set
        // up.
        m_log.reset();
        m_tools.reset();
        TempHome::TearDown();
    }

    // Holds a port the way another program would: listening on 127.0.0.1.
    qint64 holdPort(QTcpServer& server)
    {
        // Port 0 lets the system pick a free port, which then becomes the configured mixed port.
        // The port stays busy until the caller's server closes.
        EXPECT_TRUE(server.listen(QHostAddress(QHostAddress::LocalHost), 0));
        m_patch.update([&](ClashConfig config) {
            config.mixedPort = server.serverPort();
            return config;
        });
        return server.serverPort();
    }

    // Builds the check with short times, so that tests which run out the wait stay quick. It gets
    // a plain pointer to m_log and must not be used after TearDown.
    MixedPortCheck check(MixedPortCheck::ProcessNaming naming = MixedPortCheck::defaultNaming(),
        std::chrono::milliseconds freeWait = 400ms)
    {
        MixedPortCheck::Options options;
        options.coreExecutablePath = kCorePath;
        options.freeWait = freeWait;
        options.pollInterval = 50ms;
        options.commandTimeLimit = 2000ms;
        options.naming = naming;
        options.debugLog = m_log.get();
        return MixedPortCheck(m_patch, m_session, options);
    }

    QString logText()
    {
        m_log->waitForWrites();
        QFile file(path(QStringLiteral("debug.log")));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }

    std::unique_ptr<test::LifecycleFakeTools> m_tools;
    std::unique_ptr<DebugLogFile> m_log;
    StateProvider<ClashConfig> m_patch { QStringLiteral("patchClashConfigProvider") };
    StateProvider<std::optional<qint64>> m_session { QStringLiteral("sessionMixedPortProvider") };
};

TEST_F(MixedPortCheckTest, FreePortClearsAnEarlierReplacementAndAsksNoTool)
{
    // Listening on port 0 and closing again gives the number of a port that is free.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress(QHostAddress::LocalHost), 0));
    const quint16 port = probe.serverPort();
    probe.close();
    m_patch.update([&](ClashConfig config) {
        config.mixedPort = port;
        return config;
    });
    // Stands for a replacement chosen earlier; it must be cleared once the configured port is free
    // again.
    m_session.set(port + 7);

    auto portCheck = check();
    waitForTask(portCheck.ensureMixedPortFree());

    EXPECT_EQ(m_session.value(), std::nullopt);
    // A free port has no owner to look for, so lsof must not be started.
    EXPECT_TRUE(m_tools->calls("lsof").empty());
    EXPECT_FALSE(logText().contains(QStringLiteral("E-PORT-01")));
}

TEST_F(MixedPortCheckTest, ForeignOwnerIsLeftAloneWithoutWaitingAndTheSessionGetsTheNextFreePort)
{
    QTcpServer server;
    const qint64 port = holdPort(server);
    // The owner is this test program: surely not our core.
    m_tools->answer("FAKE_LSOF_OUTPUT", "p" + QByteArray::number(qint64(::getpid())) + "\nf12\n");
    // With a wait of 10 s, ending in under 5 s proves that the wait was skipped.
    auto portCheck = check(MixedPortCheck::defaultNaming(), 10s);

    QElapsedTimer clock;
    clock.start();
    waitForTask(portCheck.ensureMixedPortFree());

    EXPECT_LT(clock.elapsed(), 5000) << "a foreign owner is not waited for";
    ASSERT_TRUE(m_session.value().has_value());
    const qint64 replacement = *m_session.value();
    // The search goes upwards and stays near: for port 50000 the replacement lies between 50001
    // and 50030.
    EXPECT_GT(replacement, port);
    EXPECT_LE(replacement, port + 30);
    EXPECT_EQ(m_patch.value().mixedPort, port) << "the stored setting stays";
    const auto lsof = m_tools->calls("lsof");
    ASSERT_EQ(lsof.size(), 1u);
    // Only listening sockets are asked for, since a client connected to the port would otherwise
    // be listed as an owner too. With -nP no names are looked up, and -Fp prints the pids in a
    // form that is simple to read.
    EXPECT_EQ(lsof[0], nlohmann::json({"-nP", "-iTCP:" + std::to_string(port), "-sTCP:LISTEN", "-Fp"}));
    const QString text = logText();
    EXPECT_TRUE(text.contains(QStringLiteral("[E-PORT-01] mixed port %1 in use (pid=%2 exe=")
                                  .arg(port)
                                  .arg(::getpid())));
    EXPECT_TRUE(text.contains(
        QStringLiteral("), using %1 for this session (setting stays %2)").arg(replacement).arg(port)));
    // The owner is this very process, so a termination signal would end the test run.
    EXPECT_FALSE(text.contains(QStringLiteral("terminate")));
}

TEST_F(MixedPortCheckTest, UnseenOwnerIsWaitedForThenReplacedAsOwnerUnknown)
{
    QTcpServer server;
    const qint64 port = holdPort(server);
    // No lsof answer is set, so the port is really held but no owner can be named. The wait then
    // runs out before a replacement is chosen.
    auto portCheck = check(MixedPortCheck::defaultNaming(), 300ms);

    waitForTask(portCheck.ensureMixedPortFree());

    ASSERT_TRUE(m_session.value().has_value());
    EXPECT_TRUE(logText().contains(QStringLiteral("[E-PORT-01] mixed port %1 in use (owner unknown), using %2")
                                       .arg(port)
                                       .arg(*m_session.value())));
}

TEST_F(MixedPortCheckTest, LeftoverCoreThatEndsOnTerminationFreesTheConfiguredPort)
{
    // Runs the whole course once for each way to learn a pid's executable.
    for (const auto naming : {MixedPortCheck::ProcessNaming::processFileSystem, MixedPortCheck::ProcessNaming::ps}) {
        SCOPED_TRACE(naming == MixedPortCheck::ProcessNaming::ps ? "ps" : "process file system");
        // Calls of the round before must not be counted in this one.
        QFile::remove(path(QStringLiteral("calls.log")));
        test::LeftoverCore leftover(path(QStringLiteral("leftover.sock")));
        ASSERT_TRUE(leftover.started());
        // The port is held as long as the leftover core runs.
        QTcpServer server;
        const qint64 port = holdPort(server);
        // This server, not the core, holds the port. Closing it when the process finishes makes
        // the port come free as if the core had held it.
        QObject::connect(&leftover.process(), &QProcess::finished, &server, &QTcpServer::close);
        const qint64 leftoverPid = leftover.pid();
        const QByteArray pid = QByteArray::number(leftoverPid);
        // Names the leftover core as the owner, although the socket belongs to the test.
        m_tools->answer("FAKE_LSOF_OUTPUT", "p" + pid + "\n");
        // ps prints blanks before the pid.
        m_tools->answer("FAKE_PS_OUTPUT", "  " + pid + " " + kCorePath.toUtf8() + "\n");

        // A leftover core is first given the wait to let go on its own.
        auto portCheck = check(naming, 500ms);
        waitForTask(portCheck.ensureMixedPortFree());

        // The signal has been sent by now, but QProcess notices the end only while the event loop
        // runs.
        EXPECT_TRUE(QTest::qWaitFor([&] { return leftover.process().state() == QProcess::NotRunning; }, 3000));
        // QProcess reports a process ended by a signal as CrashExit, while one that quit by itself
        // would give NormalExit.
        EXPECT_EQ(leftover.process().exitStatus(), QProcess::CrashExit) << "ended by the signal";
        // The configured port came free, so the session needs no replacement.
        EXPECT_EQ(m_session.value(), std::nullopt);
        const QString text = logText();
        EXPECT_TRUE(text.contains(QStringLiteral("[E-PORT-01] mixed port %1 held by a leftover core (pid=%2 exe=")
                                      .arg(port)
                                      .arg(leftoverPid)));
        EXPECT_TRUE(text.contains(QStringLiteral("QlxCore), terminate sent")));
        EXPECT_FALSE(text.contains(QStringLiteral("kill sent")));
        if (naming == MixedPortCheck::ProcessNaming::ps) {
            const auto ps = m_tools->calls("ps");
            ASSERT_FALSE(ps.empty());
            // The trailing = signs leave the column titles empty, so ps prints no header line. The
            // pid is asked for as well, so that a line can be matched to its process.
            EXPECT_EQ(ps[0], nlohmann::json({"-o", "pid=,comm=", "-p", pid.toStdString()}));
        } else {
            EXPECT_TRUE(m_tools->calls("ps").empty()) << "the full path comes from /proc";
        }
        // The log checks search the whole file, so lines of this round would also satisfy the next
        // one.
        QFile::remove(path(QStringLiteral("debug.log")));
    }
}

TEST_F(MixedPortCheckTest, PortStillBusyAfterTheLeftoverEndedIsReplaced)
{
    test::LeftoverCore leftover(path(QStringLiteral("leftover.sock")));
    ASSERT_TRUE(leftover.started());
    QTcpServer server; // stays busy after the core has gone
    const qint64 port = holdPort(server);
    // The prepared answer does not change, so lsof goes on naming this pid after its process has
    // ended.
    m_tools->answer("FAKE_LSOF_OUTPUT", "p" + QByteArray::number(leftover.pid()) + "\n");

    auto portCheck = check(MixedPortCheck::defaultNaming(), 300ms);
    waitForTask(portCheck.ensureMixedPortFree());

    // The expected course is terminate, port still held, kill failed, and then a replacement for
    // the session.
    const QString text = logText();
    EXPECT_TRUE(text.contains(QStringLiteral("terminate sent")));
    // The pid no longer belongs to our core: no kill is sent to it.
    EXPECT_TRUE(text.contains(
        QStringLiteral("still holds mixed port %1, kill failed").arg(port)));
    ASSERT_TRUE(m_session.value().has_value());
    EXPECT_TRUE(text.contains(QStringLiteral("using %1 for this session").arg(*m_session.value())));
}

TEST_F(MixedPortCheckTest, OnlyOurCoreIsRecognised)
{
    auto portCheck = check();
    struct Case {
        std::optional<QString> exe;
        bool ours;
    };
    // The second path is the first one written with extra steps, so paths must be brought to one
    // form before they are compared. A missing or empty path, a bare name, the same name in
    // another folder and a longer name must all be refused.
    const Case cases[] = {
        {kCorePath, true},
        {QStringLiteral(VANTOREL_BIN_DIR "/../bin/./QlxCore"), true},
        {std::nullopt, false},
        {QString(), false},
        // What a cut-short ps comm= gives.
        {QStringLiteral("QlxCore"), false},
        {QStringLiteral("/usr/bin/QlxCore"), false},
        {QStringLiteral(VANTOREL_BIN_DIR "/QlxCoreX"), false},
    };
    // From the core's own folder too, where a bare name would resolve to it.
    const QString before = QDir::currentPath();
    for (const QString& folder : {before, QStringLiteral(VANTOREL_BIN_DIR)}) {
        ASSERT_TRUE(QDir::setCurrent(folder));
        for (const Case& c : cases)
            EXPECT_EQ(portCheck.isLeftoverCore(PortOwner {42, c.exe}), c.ours)
                << c.exe.value_or(QStringLiteral("<none>")).toStdString() << " from " << folder.toStdString();
    }
    // The working folder belongs to the whole process, so it is put back for the tests that
    // follow.
    QDir::setCurrent(before);
}

TEST_F(MixedPortCheckTest, OwnerLookupReadsOnlyPositivePidsOnceEach)
{
    const QByteArray self = QByteArray::number(qint64(::getpid()));
    // Zero, a negative number, trailing letters and a trailing command are no pids, and
    // 99999999999 is far above the 32-bit limit of 2147483647. The f and n lines describe other
    // things. The test's own pid stands there twice, once between blanks, and must come out once.
    m_tools->answer("FAKE_LSOF_OUTPUT",
        "p0\np-3\np12abc\np1; kill -9 1\nf7\nn127.0.0.1:80\np " + self + " \np" + self + "\np99999999999\n");
    // The first line has no pid and must be skipped; the blanks around the path in the second must
    // not end up in it.
    m_tools->answer("FAKE_PS_OUTPUT", "garbage\n  " + self + "   /Applications/App.app/QlxCore  \n");

    auto linux = check(MixedPortCheck::ProcessNaming::processFileSystem);
    const auto owners = waitForTask(linux.findPortOwners(1234));
    ASSERT_EQ(owners.size(), 1);
    EXPECT_EQ(owners[0].pid, qint64(::getpid()));
    // The pid is the test's own, so /proc/self/exe gives the expected path. The path prepared for
    // ps must not appear here.
    EXPECT_EQ(owners[0].exe, QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());

    auto mac = check(MixedPortCheck::ProcessNaming::ps);
    const auto named = waitForTask(mac.findPortOwners(1234));
    ASSERT_EQ(named.size(), 1);
    EXPECT_EQ(named[0].exe, QStringLiteral("/Applications/App.app/QlxCore"));
    EXPECT_EQ(named[0].toString(), QStringLiteral("pid=%1 exe=/Applications/App.app/QlxCore").arg(::getpid()));
}

TEST_F(MixedPortCheckTest, ToolFailuresFindNoOwner)
{
    auto portCheck = check(MixedPortCheck::ProcessNaming::ps);
    // lsof finds nothing (exit 1, no output).
    EXPECT_TRUE(waitForTask(portCheck.findPortOwners(1234)).isEmpty());

    // ps fails: the pid stays, without a name.
    m_tools->answer("FAKE_LSOF_OUTPUT", "p4242\n");
    const auto unnamed = waitForTask(portCheck.findPortOwners(1234));
    ASSERT_EQ(unnamed.size(), 1);
    // An owner without a known path is still reported, with a question mark in its place.
    EXPECT_EQ(unnamed[0].toString(), QStringLiteral("pid=4242 exe=?"));

    // lsof past the time limit.
    qputenv("FAKE_LSOF_SLEEP", "5");
    MixedPortCheck::Options options = portCheck.options();
    options.commandTimeLimit = 200ms;
    MixedPortCheck quick(m_patch, m_session, options);
    EXPECT_TRUE(waitForTask(quick.findPortOwners(1234)).isEmpty());
}

TEST_F(MixedPortCheckTest, FreePortSearchStopsAtTheHighestPort)
{
    auto portCheck = check();
    // 65535 is the highest port, so a search from 65536 has nothing to try and must not wrap round
    // to low numbers.
    EXPECT_EQ(waitForTask(portCheck.findFreePortAfter(65536)), std::nullopt);
    // The given port is itself the first one tried, in spite of the method's name: 65535 comes
    // back when it is free.
    const auto last = waitForTask(portCheck.findFreePortAfter(65535));
    // Another program may hold this port, so the exact result is checked only when it is free.
    if (waitForTask(MixedPortCheck::isPortFree(65535))) {
        EXPECT_EQ(last, 65535);
    }
    // Listening on port 0 would succeed on some port the system picks, so it has to be ruled out
    // by its number.
    EXPECT_FALSE(waitForTask(MixedPortCheck::isPortFree(0)));
    EXPECT_FALSE(MixedPortCheck::terminateProcess(0)) << "never the process group";
    EXPECT_FALSE(MixedPortCheck::killProcess(-1)) << "never every process";
}

} // namespace
