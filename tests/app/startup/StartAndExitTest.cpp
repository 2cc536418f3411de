// The machine as the app leaves it, on every way a start can go and every
// moment a quit can come: the whole app with its own wiring, the stand-in
// core, and the recording networksetup and route first on PATH. One start-up
// per process; ctest runs each test alone.
#include "../AppHostFixture.h"
#include "../FakeNetwork.h"
#include "../FakeTrayIcon.h"
#include "WaitFor.h"

#include "SubscriptionServer.h"
#include "app/AppRuntime.h"
#include "app/ExitSequence.h"
#include "app/platform/WindowExtPlugin.h"
#include "common/ChildProcesses.h"
#include "common/Debouncer.h"
#include "core/CoreConnection.h"
#include "store/AppController.h"
#include "store/Preferences.h"
#include "store/ProviderContainer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <functional>
#include <memory>

using namespace vantorel;
using namespace vantorel::test;
using nlohmann::ordered_json;
using namespace Qt::Literals::StringLiterals;

namespace {

// The same two names stand in the state given to the tools in SetUp; the checks below go through
// both, so a service left out by the app fails them.
const QStringList kServices { u"Wi-Fi"_s, u"Ethernet"_s };

// What clears one service, in order.
QList<QStringList> offBatch(const QString& service)
{
    // "Empty" is the word networksetup takes for a bypass list without entries. endsCleared()
    // compares these five commands as a whole, so a change in their number or order has to be made
    // there too.
    return { { u"-setautoproxystate"_s, service, u"off"_s }, { u"-setwebproxystate"_s, service, u"off"_s },
        { u"-setsecurewebproxystate"_s, service, u"off"_s }, { u"-setsocksfirewallproxystate"_s, service, u"off"_s },
        { u"-setproxybypassdomains"_s, service, u"Empty"_s } };
}

bool processAlive(qint64 pid)
{
    // Signal 0 delivers nothing and just asks whether the process exists. A child that has ended
    // but was not yet waited for still counts as existing, which is why callers poll this.
    return ::kill(static_cast<pid_t>(pid), 0) == 0;
}

// Holds what a test needs to watch a start from outside: the recorded tool calls, a spy on the end
// of the start-up and the tray icon the app made. Tests write stored data first, then launch, then
// wait on these.
class StartAndExit : public AppHostFixture {
protected:
    void SetUp() override
    {
        AppHostFixture::SetUp();
        // Both singletons keep their state for the life of the process, so a second start here
        // would begin from a used one. On a skip m_tools stays null, and TearDown still runs and
        // copes with that.
        if (Debouncer::instance().isExiting() || AppController::instance().isAttached())
            GTEST_SKIP() << "an earlier test in this process ran a start-up; run this test alone";
        m_tools = std::make_unique<FakeNetworkTools>(home());
        // An earlier run was killed with the proxy on.
        ordered_json on = ordered_json::object();
        // The three switches begin as "on" in the tools' state. This is state and not a command,
        // so proxySetOn() does not see it.
        for (const QString& service : kServices)
            on[service.toStdString()] = { { "-setwebproxystate", { "on" } }, { "-setsecurewebproxystate", { "on" } },
                { "-setsocksfirewallproxystate", { "on" } } };
        m_tools->setState({ { "services",
                                { { { "name", "Wi-Fi" }, { "device", "en0" }, { "dns", { "1.1.1.1" } } },
                                    { { "name", "Ethernet" }, { "device", "en1" }, { "dns", ordered_json::array() } } } },
            { "defaultInterface", "en0" }, { "proxy", on } });
    }
    void TearDown() override
    {
        // The app ends as it would: nothing of it may resume once it is gone.
        if (m_app && !m_app->exitSequence().isExiting())
            m_app->exitSequence().requestExit();
        if (m_app) {
            // The exit code comes first, then the end of the child processes, and last whatever is
            // still queued, all while the app and the tools exist. The tools are reset after the
            // base tear-down, so they outlast it.
            EXPECT_TRUE(QTest::qWaitFor([this] { return !m_exitCodes.isEmpty(); }, 15000));
            EXPECT_TRUE(QTest::qWaitFor([] { return ChildProcesses::pids().empty(); }, 5000));
            QCoreApplication::processEvents();
        }
        AppHostFixture::TearDown();
        m_tools.reset();
    }

    // The proxy commands of one service, in the order they ran.
    QList<QStringList> proxyCalls(const QString& service) const
    {
        QList<QStringList> calls;
        // DNS commands for the same service may fall between or after the proxy commands. Left in,
        // they would push an off command out of the last five.
        for (const QStringList& call : m_tools->callsFor(service))
            if (!call[0].contains(u"dns"_s))
                calls.append(call);
        return calls;
    }
    // The last commands of every service cleared its proxy.
    bool endsCleared() const
    {
        for (const QString& service : kServices) {
            // With fewer than five calls the service cannot have been cleared. For eight calls the
            // last five, from index 3, must equal the batch in its order; what came before does
            // not matter. The answer can turn false again when the proxy is set later, so after a
            // quit it counts once the exit code is there.
            const QList<QStringList> calls = proxyCalls(service);
            if (calls.size() < 5 || calls.mid(calls.size() - 5) != offBatch(service))
                return false;
        }
        return true;
    }
    // Looks for a command such as "-setwebproxystate Wi-Fi on", for either service. The recording
    // is a history: once true, this stays true even after the proxy was turned off.
    bool proxySetOn() const
    {
        for (const ToolCall& call : m_tools->calls())
            if (call.args.size() > 2 && call.args[0] == u"-setwebproxystate"_s && call.args[2] == u"on"_s)
                return true;
        return false;
    }
    QString describeCalls() const
    {
        QStringList lines;
        for (const ToolCall& call : m_tools->calls())
            lines.append(call.tool + u' ' + call.args.join(u' '));
        return lines.join(u'\n');
    }

    // Has to run before launch(), as the start reads this file. The assertion ends just this
    // helper, not the test that called it.
    void writePreferences(const QByteArray& json)
    {
        QDir().mkpath(dataDir());
        QFile file(QDir(dataDir()).filePath(u"preferences.json"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(json);
    }
    // Stored settings: autoRun with the system proxy on.
    void storeAutoRun()
    {
        // The value of "config" is itself JSON kept as a string, hence the escaped quotes inside
        // the outer object.
        writePreferences(R"({"config": "{\"appSettingProps\": {\"autoRun\": true}, \"networkProps\": {\"systemProxy\": true}}", "version": 1})");
    }

    // The program's own start with the stand-in core and a tray, not waited for.
    void launch(const std::function<void(AppRuntimeOptions&)>& tweak = {})
    {
        launchApp([this, &tweak](AppRuntimeOptions& options) {
            useStandInCore(options);
            // The app owns the icon and m_tray merely points at it. It stays null until the app
            // asks for a tray.
            options.makeTrayIcon = [this] {
                auto icon = std::make_unique<FakeTrayIcon>();
                m_tray = icon.get();
                return icon;
            };
            // Runs last, so a test can override what was set above.
            if (tweak)
                tweak(options);
        });
        // Made before the event loop turns again, so a finish signalled from the loop is counted.
        m_finished = std::make_unique<QSignalSpy>(m_app.get(), &AppRuntime::startupFinished);
    }
    // What the host sends on SIGTERM or a quit from the system.
    void quit() { m_plugins->find<WindowExtPlugin>(WindowExtPlugin::key())->terminate(); }

    std::unique_ptr<FakeNetworkTools> m_tools;
    std::unique_ptr<QSignalSpy> m_finished;
    FakeTrayIcon* m_tray = nullptr;
};

// ---- a proxy that a killed run left set

TEST_F(StartAndExit, ALeftoverProxyIsClearedWhenTheStoredDataIsDamaged)
{
    // A number stands where an object is expected, which makes the start end in initFailed. The
    // proxy must be cleared all the same.
    writePreferences(R"({"config": "{\"appSettingProps\": 5}", "version": 1})");
    launch();
    VT_WAIT_FOR_MS(m_app->stage() == AppRuntime::Stage::initFailed, 20000);
    VT_WAIT_FOR_MS(endsCleared(), 10000);
    // Recorded commands show what was asked for; this reads the state they left behind, which
    // SetUp had put to "on".
    EXPECT_EQ(m_tools->state()["proxy"]["Wi-Fi"]["-setwebproxystate"], ordered_json::array({ "off" }));
}

TEST_F(StartAndExit, ALeftoverProxyIsClearedWhenTheDatabaseDoesNotOpen)
{
    // A folder where the database file belongs.
    ASSERT_TRUE(QDir().mkpath(QDir(dataDir()).filePath(u"database.sqlite/x"_s)));
    launch();
    // SQLite cannot open a folder as a database file, so the start fails at a later place than
    // with damaged preferences.
    VT_WAIT_FOR_MS(m_app->stage() == AppRuntime::Stage::initFailed, 20000);
    VT_WAIT_FOR_MS(endsCleared(), 10000);
}

// The clear runs first thing, not behind host discovery and the core start.
TEST_F(StartAndExit, ALeftoverProxyIsClearedWhileHostDiscoveryStillRuns)
{
    standin::SubscriptionServer server;
    ASSERT_TRUE(server.listen());
    standin::SubscriptionServer::Route slow;
    slow.status = 404;
    // Longer than the 6000 ms allowed for the clear below. A clear that waited for the answer
    // would come too late, and the check on m_finished confirms that the start was still open.
    slow.delayMs = 8000;
    server.setRoute("/manifest", slow);
    launch([&server](AppRuntimeOptions& options) {
        options.discoverApiHost = true;
        options.discoverySources = { server.url(u"/manifest"_s) };
    });
    VT_WAIT_FOR_MS(endsCleared(), 6000);
    EXPECT_EQ(m_finished->count(), 0) << "host discovery had ended: this test showed nothing";
    EXPECT_FALSE(m_app->coreConnection() && m_app->coreConnection()->coreProcessId().has_value());
}

// ---- quitting at any moment of an autoRun start

enum class QuitPoint { atLaunch, duringHostDiscovery, whileTheCoreStarts, whenTheProxyIsSet, afterStartUp };

// One run of the test per quit point, each with the full fixture around it.
class QuitDuringStart : public StartAndExit, public ::testing::WithParamInterface<QuitPoint> {};

TEST_P(QuitDuringStart, TheLastCommandForEveryServiceTurnsTheProxyOff)
{
    storeAutoRun();
    const QuitPoint point = GetParam();
    // Lives outside the lambda, so the slow route still answers while the start runs. It stays
    // null for the other quit points.
    std::unique_ptr<standin::SubscriptionServer> server;
    std::optional<qint64> corePid;
    launch([&](AppRuntimeOptions& options) {
        if (point == QuitPoint::duringHostDiscovery) {
            server = std::make_unique<standin::SubscriptionServer>();
            ASSERT_TRUE(server->listen());
            standin::SubscriptionServer::Route slow;
            slow.status = 404;
            slow.delayMs = 4000;
            server->setRoute("/manifest", slow);
            options.discoverApiHost = true;
            options.discoverySources = { server->url(u"/manifest"_s) };
        }
    });
    // Keeps the process id in corePid, because the connection may no longer have one after the
    // exit. Once a core was seen this stays true; before the connection exists it is false.
    const auto coreStarted = [&] {
        CoreConnection* core = m_app->coreConnection();
        if (core && core->coreProcessId())
            corePid = core->coreProcessId();
        return corePid.has_value();
    };
    // Each case waits until the start has reached its point. atLaunch waits for nothing, so the
    // quit comes before the event loop has turned again.
    switch (point) {
    case QuitPoint::atLaunch:
        break;
    case QuitPoint::duringHostDiscovery:
        // The manifest answer is held back for 4000 ms, and a recorded tool call shows that the
        // start has already reached the network tools.
        VT_WAIT_FOR_MS(m_app->stage() == AppRuntime::Stage::running && m_tools->calls().size() > 0, 10000);
        break;
    case QuitPoint::whileTheCoreStarts:
        VT_WAIT_FOR_MS(coreStarted(), 20000);
        break;
    case QuitPoint::whenTheProxyIsSet:
        VT_WAIT_FOR_MS(proxySetOn(), 30000);
        break;
    case QuitPoint::afterStartUp:
        VT_WAIT_FOR_MS(m_finished->count() > 0 && proxySetOn(), 30000);
        break;
    }
    quit();
    // The process ends here: what ran until then is what the machine keeps.
    const auto ended = [&] {
        // Called for its side effect: each poll notes a core that comes up between the quit and
        // the exit code, which the check for the early points would otherwise miss.
        coreStarted();
        return !m_exitCodes.isEmpty();
    };
    VT_WAIT_FOR_MS(ended(), 15000);
    // Comparing the whole list also catches a second exit, not just a wrong code.
    EXPECT_EQ(m_exitCodes, QList<int> { 0 });
    EXPECT_TRUE(endsCleared()) << describeCalls().toStdString();
    if (point == QuitPoint::atLaunch || point == QuitPoint::duringHostDiscovery) {
        EXPECT_FALSE(corePid.has_value() || coreStarted()) << "a core was started after the quit";
    }
    if (corePid) {
        VT_WAIT_FOR_MS(!processAlive(*corePid), 5000);
    }
}

INSTANTIATE_TEST_SUITE_P(Points, QuitDuringStart,
    ::testing::Values(QuitPoint::atLaunch, QuitPoint::duringHostDiscovery, QuitPoint::whileTheCoreStarts,
        QuitPoint::whenTheProxyIsSet, QuitPoint::afterStartUp),
    [](const ::testing::TestParamInfo<QuitPoint>& info) {
        // The text becomes the end of the test's name, as in
        // Points/QuitDuringStart.TheLastCommandForEveryServiceTurnsTheProxyOff/AtLaunch, and is
        // what a filter for a single point uses. A new quit point needs its own name here, since
        // names must be unique.
        switch (info.param) {
        case QuitPoint::atLaunch:
            return std::string("AtLaunch");
        case QuitPoint::duringHostDiscovery:
            return std::string("DuringHostDiscovery");
        case QuitPoint::whileTheCoreStarts:
            return std::string("WhileTheCoreStarts");
        case QuitPoint::whenTheProxyIsSet:
            return std::string("WhenTheProxyIsSet");
        case QuitPoint::afterStartUp:
            return std::string("AfterStartUp");
        }
        return std::string();
    });

// ---- the exit of a running app, with its own steps

TEST_F(StartAndExit, QuitSavesRemovesTheTrayClearsEveryServiceAndStopsTheCore)
{
    storeAutoRun();
    launch();
    VT_WAIT_FOR_MS(m_finished->count() > 0 && proxySetOn(), 30000);
    ASSERT_NE(m_tray, nullptr);
    // Taken before the quit, while the connection still has its process; the check at the end
    // needs the number.
    const std::optional<qint64> corePid = m_app->coreConnection()->coreProcessId();
    ASSERT_TRUE(corePid.has_value());
    // A change whose save is still waiting for its debounce.
    m_app->container()->appSettingProvider.update([](const AppSettingProps& s) {
        AppSettingProps next = s;
        // Flipping the value makes it differ from the stored one whatever the default is, so there
        // is something to save.
        next.showTrayTitle = !s.showTrayTitle;
        return next;
    });
    const bool titleShown = m_app->container()->appSettingProvider.value().showTrayTitle;

    quit();
    VT_WAIT_FOR_MS(!m_exitCodes.isEmpty(), 15000);
    EXPECT_EQ(m_exitCodes, QList<int> { 0 });
    EXPECT_TRUE(endsCleared()) << describeCalls().toStdString();
    EXPECT_TRUE(m_tray->destroyed);
    VT_WAIT_FOR_MS(!processAlive(*corePid), 5000);
    // A new object reads the file as the exit left it, not the app's own copy. The setting sits
    // inside the "config" string, so the text is searched for the key with its new value.
    Preferences stored(QDir(dataDir()).filePath(u"preferences.json"_s));
    const QString config = stored.getString(u"config"_s).value_or(QString());
    EXPECT_TRUE(config.contains(titleShown ? u"\"showTrayTitle\":true"_s : u"\"showTrayTitle\":false"_s))
        << config.toStdString();
}

} // namespace
