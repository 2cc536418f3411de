/*
 * Takes the core through start, initialisation, restart, stop and recovery, with a child process
 * as the core and counting hooks in place of the app's own work. Tests read what happened from
 * those counters: one write of the geo data files stands for one initialisation begun, so that
 * count tells how many restarts ran. The lifecycle sets the status provider, and a listener
 * records each change. The recovery interval runs on a manual clock, while waits for processes and
 * connections take real time. Core events reach the lifecycle after attachEvents(), which needs
 * the lifecycle and its connection to exist.
 */
#include "core/CoreLifecycle.h"
#include "ScopedLanguage.h"

#include "CoreLinkFixture.h"
#include "LifecycleFakes.h"
#include "ManualClock.h"
#include "WaitFor.h"
#include "common/Debouncer.h"
#include "core/CoreEventDispatcher.h"
#include "core/CoreEventHandlers.h"
#include "core/DataDirWriteException.h"
#include "core/MixedPortCheck.h"

#include <QCoroTimer>
#include <QFile>
#include <QTcpServer>

#include <csignal>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vantorel::test {
namespace {

// Runs the task and raises the flag when it has ended, so a test can let several go on side by
// side. The flag is held by reference and must outlive the task. If the task throws, the flag
// stays false.
template <class T> QCoro::Task<> track(QCoro::Task<T> task, bool& done)
{
    co_await std::move(task);
    done = true;
}

class CoreLifecycleTest : public CoreLinkTest {
protected:
    void SetUp() override
    {
        CoreLinkTest::SetUp();
        m_tools = std::make_unique<LifecycleFakeTools>(path(u"calls.log"_s));
        // Asking for port 0 lets the system pick a free one. The probe closes when SetUp() ends,
        // so the port in the config is free again by the time the core starts and the port check
        // looks at it.
        QTcpServer probe;
        probe.listen(QHostAddress(QHostAddress::LocalHost), 0);
        m_patch.update([&](ClashConfig config) {
            config.mixedPort = probe.serverPort();
            return config;
        });
        m_homeDir = home();
    }
    void TearDown() override
    {
        m_handlers.reset();
        m_dispatcher.reset();
        m_lifecycle.reset();
        m_portCheck.reset();
        m_tools.reset();
        CoreLinkTest::TearDown();
    }

    // Makes the connection first, as the lifecycle takes the service that belongs to it. The hooks
    // read the fixture's members at the time of each call, so a test can still change the home
    // folder or a flag afterwards.
    CoreLifecycle& makeLifecycle(CoreLifecycleLimits limits = {}, QString executable = standInPath(),
        std::optional<std::chrono::milliseconds> connectionWait = std::nullopt)
    {
        CoreLimits coreLimits = shortLimits();
        if (connectionWait)
            coreLimits.connectionWait = *connectionWait;
        makeConnection(coreLimits, std::move(executable));
        MixedPortCheck::Options portOptions;
        portOptions.coreExecutablePath = standInPath();
        portOptions.debugLog = m_log.get();
        m_portCheck = std::make_unique<MixedPortCheck>(m_patch, m_session, portOptions);

        CoreLifecycleHooks hooks;
        hooks.isSessionRunning = [this] { return m_sessionRunning; };
        hooks.startSessionAfterRestart = [this]() -> QCoro::Task<> {
            ++m_sessionStarts;
            m_sessionRunning = true;
            co_return;
        };
        // Counted on entry, so a test can wait for the moment an apply begins and act while it is
        // still under way.
        hooks.applyProfileForced = [this]() -> QCoro::Task<> {
            ++m_applies;
            if (m_nestedRestart)
                co_await m_nestedRestart();
            // The closing apply talks to the core, as the real one does.
            if (m_applyAsksTheCore)
                m_applyAnswers.append(co_await service().getIsInit());
        };
        hooks.updateGroups = [this]() -> QCoro::Task<> {
            ++m_groupReloads;
            co_return;
        };
        // The count rises before the wait on the gate, and the done flag is set after it but
        // before a possible throw. A held or failing write is thus still seen as begun, and
        // m_geoDone tells that it has resumed.
        hooks.writeGeoDataFiles = [this]() -> QCoro::Task<> {
            ++m_geoWrites;
            if (m_holdGeo)
                co_await qCoro(&m_geoGate).waitForTimeout();
            m_geoDone = true;
            if (m_geoThrows)
                throw DataDirWriteException(home(), u"No space left on device"_s);
        };
        hooks.homeDir = [this] { return m_homeDir; };
        hooks.osVersion = [] { return qint64(13); };
        // Loaded after the data files are written and before initClash is sent, so this count
        // tells whether an initialisation got that far.
        hooks.loadDataCodecKey = [this]() -> QCoro::Task<QByteArray> {
            ++m_keyLoads;
            QByteArray key = m_key; // GCC moves from a member named in co_return
            co_return key;
        };
        hooks.showStartError = [this](const QString& text) { m_toasts.append(text); };
        hooks.showDataDirDialog = [this](const QString& text) { m_dialogs.append(text); };

        CoreLifecycle::Options options;
        options.limits = limits;
        options.debugLog = m_log.get();
        options.debouncer = &m_debouncer;
        options.clock = &m_clock;
        m_lifecycle = std::make_unique<CoreLifecycle>(service(), *m_portCheck, m_status, std::move(hooks), options);
        // Subscribed here, so the list begins with the first change after the lifecycle is built;
        // the initial connecting is not in it.
        m_statusSubscription = m_status.listen([this](const CoreStatus&, const CoreStatus& next) { m_statuses.append(next); });
        return *m_lifecycle;
    }

    // The dispatcher and the crash handler, as the app wires them.
    void attachEvents()
    {
        m_dispatcher = std::make_unique<CoreEventDispatcher>(m_log.get());
        m_dispatcher->attach(connection());
        CoreEventHandlers::Options options;
        options.debouncer = &m_debouncer;
        options.debugLog = m_log.get();
        m_handlers = std::make_unique<CoreEventHandlers>(*m_lifecycle,
            CoreEventTargets { m_logs, m_requests, m_providers, {}, {}, [this] { return m_sessionRunning; },
                [] { return false; }, {}, {} },
            options);
        m_dispatcher->addCoreEventListener(m_handlers.get());
    }

    void startAndInitialise()
    {
        waitForTask(m_lifecycle->startCoreWithPortCheck());
        ASSERT_EQ(m_status.value(), CoreStatus::connected);
        waitForTask(m_lifecycle->initCore());
        ASSERT_EQ(m_status.value(), CoreStatus::connected);
    }

    bool recoveryFinished(int geoWrites)
    {
        // isRecovering() alone would also be false before the crash event has come in. The count
        // closes that gap: 2 means the write of the first start plus the one of the recovery.
        return QTest::qWaitFor([&] { return m_geoWrites >= geoWrites && !m_lifecycle->isRecovering(); }, 15000);
    }

    std::unique_ptr<LifecycleFakeTools> m_tools;
    ManualClock m_clock;
    Debouncer m_debouncer;
    StateProvider<ClashConfig> m_patch { u"patchClashConfigProvider"_s };
    StateProvider<std::optional<qint64>> m_session { u"sessionMixedPortProvider"_s };
    StateProvider<CoreStatus> m_status { u"coreStatusProvider"_s, CoreStatus::connecting };
    StateProvider<CappedList<Log>> m_logs { u"logsProvider"_s, CappedList<Log>(1000) };
    StateProvider<CappedList<TrackerInfo>> m_requests { u"requestsProvider"_s, CappedList<TrackerInfo>(1000) };
    StateProvider<QList<ExternalProvider>> m_providers { u"providersProvider"_s };
    Subscription m_statusSubscription;
    QList<CoreStatus> m_statuses;
    std::unique_ptr<MixedPortCheck> m_portCheck;
    std::unique_ptr<CoreLifecycle> m_lifecycle;
    std::unique_ptr<CoreEventDispatcher> m_dispatcher;
    std::unique_ptr<CoreEventHandlers> m_handlers;

    QString m_homeDir;
    bool m_sessionRunning = false;
    bool m_applyAsksTheCore = false;
    std::function<QCoro::Task<>()> m_nestedRestart;
    QList<bool> m_applyAnswers;
    int m_sessionStarts = 0;
    int m_applies = 0;
    int m_groupReloads = 0;
    int m_geoWrites = 0;
    int m_keyLoads = 0;
    bool m_geoThrows = false;
    bool m_geoDone = false;
    // A held write goes on when the gate fires: the test starts it again at 0.
    bool m_holdGeo = false;
    QTimer m_geoGate;
    QStringList m_toasts;
    QStringList m_dialogs;
};

TEST_F(CoreLifecycleTest, StartsInitialisesOnceAndReloadsGroupsWhenAlreadyInitialised)
{
    makeLifecycle();
    startAndInitialise();
    EXPECT_EQ(m_statuses, (QList<CoreStatus> {CoreStatus::connected}));
    EXPECT_EQ(m_geoWrites, 1);
    EXPECT_EQ(m_keyLoads, 1);
    EXPECT_TRUE(waitForTask(service().getIsInit())) << "initClash carried the home folder and the key";
    EXPECT_EQ(m_tools->calls("lsof").size(), 0u) << "the mixed port was free";

    // The core already says that it is initialised, so this call reloads the groups in place of a
    // second initialisation.
    waitForTask(m_lifecycle->initCore());
    EXPECT_EQ(m_geoWrites, 1) << "no second initClash";
    EXPECT_EQ(m_groupReloads, 1);
}

TEST_F(CoreLifecycleTest, StartFailureLeavesDisconnectedAndIsShown)
{
    makeLifecycle({}, path(u"no-such-core"_s));
    waitForTask(m_lifecycle->startCoreWithPortCheck());
    EXPECT_EQ(m_statuses, (QList<CoreStatus> {CoreStatus::disconnected}));
    ASSERT_EQ(m_toasts.size(), 1);
    EXPECT_TRUE(m_toasts[0].startsWith(u"[E-CORE-03] core start failed: "_s)) << m_toasts[0].toStdString();
}

TEST_F(CoreLifecycleTest, RefusedInitialisationLeavesTheStatusAsTheStartLeftIt)
{
    makeLifecycle();
    m_homeDir = path(u"missing"_s); // the core refuses a home folder that does not exist
    waitForTask(m_lifecycle->startCoreWithPortCheck());
    waitForTask(m_lifecycle->initCore());
    // The start set the status to connected, and a refused initClash does not take it back; the
    // failure shows in the log.
    EXPECT_EQ(m_status.value(), CoreStatus::connected);
    EXPECT_TRUE(debugLogText().contains(u"[E-CORE-04] core init failed (false or no response) coreStatus=connected"_s));
}

TEST_F(CoreLifecycleTest, UnwritableDataFolderShowsOneDialogAndDisablesRecovery)
{
    makeLifecycle();
    // The write fails before the key is loaded, so no initClash is sent. The second initCore()
    // meets the same failure but opens no second dialog.
    m_geoThrows = true;
    waitForTask(m_lifecycle->startCoreWithPortCheck());
    waitForTask(m_lifecycle->initCore());
    waitForTask(m_lifecycle->initCore());
    ASSERT_EQ(m_dialogs.size(), 1);
    EXPECT_TRUE(m_dialogs[0].startsWith(u"Unable to write to the app data folder, so the core cannot start."_s));
    EXPECT_TRUE(m_dialogs[0].endsWith(u"\n\n"_s + home()));
    EXPECT_TRUE(m_lifecycle->isDataDirUnwritable());
    EXPECT_EQ(m_keyLoads, 0);

    waitForTask(m_lifecycle->autoRecoverCore(u"crash"_s));
    EXPECT_EQ(m_lifecycle->recoveryAttempts(), 0);
    EXPECT_TRUE(debugLogText().contains(u"[core] skip auto recover: data directory is not writable (reason=crash)"_s));
}

TEST_F(CoreLifecycleTest, DataFolderDialogSpeaksTheUserLanguage)
{
    ScopedLanguage language(u"ru"_s);
    makeLifecycle();
    m_geoThrows = true;
    waitForTask(m_lifecycle->startCoreWithPortCheck());
    waitForTask(m_lifecycle->initCore());
    ASSERT_EQ(m_dialogs.size(), 1);
    EXPECT_TRUE(m_dialogs[0].startsWith(u"Не удаётся записать в папку данных приложения"_s)) << m_dialogs[0].toStdString();
    EXPECT_TRUE(m_dialogs[0].endsWith(u"\n\n"_s + home()));
}

TEST_F(CoreLifecycleTest, SecondRestartJoinsTheFirstAndStartsTheSession)
{
    makeLifecycle();
    startAndInitialise();
    bool firstDone = false;
    bool secondDone = false;
    // The task runs at once up to its first wait, so the flag and the status have changed by the
    // time the call returns, before the event loop has turned.
    auto first = track(m_lifecycle->restartCore(false), firstDone);
    EXPECT_TRUE(m_lifecycle->isRestarting());
    EXPECT_EQ(m_status.value(), CoreStatus::disconnected);
    auto second = track(m_lifecycle->restartCore(true), secondDone);
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstDone && secondDone; }, 15000));

    // The start wrote the files once and the shared restart once, which makes 2; a second body
    // would make 3. The joining call's wish for a session is carried out although the first call
    // asked for none.
    EXPECT_EQ(m_geoWrites, 2) << "one restart body for both calls";
    EXPECT_EQ(m_applies, 1) << "the first restart applies the profile";
    EXPECT_EQ(m_sessionStarts, 1) << "the joining call starts the session";
    EXPECT_EQ(m_status.value(), CoreStatus::connected);
    EXPECT_FALSE(m_lifecycle->isRestartInFlight());
    EXPECT_TRUE(debugLogText().contains(u"[core] restartCore joined in-flight restart (start=true)"_s));
}

TEST_F(CoreLifecycleTest, RestartPastItsLimitFailsAndItsWorkStops)
{
    CoreLifecycleLimits limits;
    limits.restart = 300ms;
    makeLifecycle(limits);
    startAndInitialise();
    // Held from here on, so the first initialisation has passed and the restart's own one hangs on
    // the gate beyond the limit of 300 ms.
    m_holdGeo = true;
    m_geoGate.setSingleShot(true);
    m_geoGate.start(std::chrono::hours(1));
    m_geoDone = false;

    EXPECT_THROW(waitForTask(m_lifecycle->restartCore(true)), CoreError);
    EXPECT_FALSE(m_lifecycle->isRestarting());
    EXPECT_FALSE(m_lifecycle->isRestartInFlight());
    EXPECT_TRUE(debugLogText().contains(u"[core] restartCore timed out (shutdown/connect/init > 60s)"_s));

    // The abandoned initialisation ends without sending initClash or touching
    // the state: it would load the key in the same turn of the loop.
    ASSERT_FALSE(m_geoDone);
    // Releases the gate in the next turn of the loop. The one key load counted below is from the
    // first initialisation, so the released work stopped before loading it again.
    m_geoGate.start(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_geoDone; }, 5000));
    EXPECT_EQ(m_keyLoads, 1);
    EXPECT_EQ(m_sessionStarts, 0);
    EXPECT_EQ(m_applies, 0);
}

TEST_F(CoreLifecycleTest, StopDuringARestartAnswersAWaitingRequestAtOnce)
{
    makeLifecycle();
    startAndInitialise();
    setBehaviour("silent getProxies\n");
    bool answered = false;
    auto waiting = track(service().getProxies(), answered);
    // Answered after it, so the core has the silent request.
    EXPECT_TRUE(waitForTask(service().getIsInit()));
    ASSERT_FALSE(answered);
    const auto oldPid = connection().coreProcessId();

    waitForTask(m_lifecycle->restartCore());
    EXPECT_TRUE(answered) << "the stop ended the request, not its time limit";
    EXPECT_EQ(m_status.value(), CoreStatus::connected);
    EXPECT_NE(connection().coreProcessId(), oldPid);
}

TEST_F(CoreLifecycleTest, StopEndsACoreThatIgnoresTermination)
{
    CoreLimits limits = shortLimits();
    limits.exitWait = 300ms;
    makeConnection(limits, QStringLiteral(VANTOREL_SOURCE_DIR "/tests/core/fakes-lifecycle/stubborn-core"));
    ASSERT_EQ(waitForTask(service().startCore()), QString());
    const auto pid = connection().coreProcessId();
    ASSERT_TRUE(pid.has_value());

    EXPECT_TRUE(waitForTask(service().stopCore(false)));
    // Signal 0 sends nothing and just asks whether the process exists. A killed child that has not
    // been reaped still exists for this check, so it also shows that the child was collected.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ::kill(pid_t(*pid), 0) != 0; }, 3000))
        << "killed once the wait after SIGTERM has passed";
}

TEST_F(CoreLifecycleTest, CrashDuringASessionIsRecovered)
{
    makeLifecycle();
    attachEvents();
    startAndInitialise();
    // Set after the start, so the crash handler finds a running session and the recovery has one
    // to bring back.
    m_sessionRunning = true;

    EXPECT_FALSE(waitForTask(service().crash()));
    ASSERT_TRUE(recoveryFinished(2));
    EXPECT_EQ(m_status.value(), CoreStatus::connected);
    EXPECT_EQ(m_lifecycle->recoveryAttempts(), 0);
    EXPECT_EQ(m_sessionStarts, 1) << "the running session is started again";
    const QString text = debugLogText();
    EXPECT_TRUE(text.contains(u"[E-CORE-01] core crash | launch=direct"_s));
    EXPECT_TRUE(text.contains(u"[core] crash event received | vpn=true coreStatus=connected message=socket done"_s));
    EXPECT_TRUE(text.contains(u"[core] auto recover attempt=1 reason=crash restoreStart=false"_s));
    EXPECT_TRUE(text.contains(u"[core] 自动恢复成功 (reason=crash)"_s));
}

TEST_F(CoreLifecycleTest, RecoveryStopsAfterThreeFailedAttemptsAndOnlyASuccessfulOneResetsTheCount)
{
    CoreLifecycleLimits limits;
    limits.recoveryInterval = 1000ms;
    const QString core = path(u"core"_s);
    // The core is started through a link, so removing the link makes later starts fail while the
    // running process goes on and can still be asked to crash.
    ASSERT_TRUE(QFile::link(standInPath(), core));
    // A core that is not there fails its requests soon.
    makeLifecycle(limits, core, 200ms);
    attachEvents();
    startAndInitialise();
    // The core is gone: every restart now fails to start it.
    ASSERT_TRUE(QFile::remove(core));

    EXPECT_FALSE(waitForTask(service().crash()));
    // Even a restart that fails to start the core goes on to write the data files, so the writes
    // count the attempts: 1 from the start, 2 after the crash, 4 after attempts two and three, 5
    // after the user's restart. A refused attempt leaves the number as it was.
    ASSERT_TRUE(recoveryFinished(2));
    EXPECT_EQ(m_status.value(), CoreStatus::disconnected);
    EXPECT_EQ(m_lifecycle->recoveryAttempts(), 1);

    // Within the interval: no attempt.
    waitForTask(m_lifecycle->autoRecoverCore(u"crash"_s));
    EXPECT_EQ(m_geoWrites, 2);

    for (int attempt = 2; attempt <= 3; ++attempt) {
        // Just past the interval of 1000 ms, so what stops the fourth attempt is the limit of
        // three and not the time.
        m_clock.advance(1050ms);
        waitForTask(m_lifecycle->autoRecoverCore(u"setup-failed"_s));
        EXPECT_EQ(m_lifecycle->recoveryAttempts(), attempt);
    }
    m_clock.advance(1050ms);
    waitForTask(m_lifecycle->autoRecoverCore(u"crash"_s));
    EXPECT_EQ(m_geoWrites, 4) << "three attempts, then none";
    EXPECT_TRUE(debugLogText().contains(u"[E-RECOVER-02] 自动恢复已达上限(3)，停止重试 (reason=crash)"_s));

    // A restart of the user's that ends connected is no recovery.
    ASSERT_TRUE(QFile::link(standInPath(), core));
    waitForTask(m_lifecycle->restartCore());
    EXPECT_EQ(m_status.value(), CoreStatus::connected);
    EXPECT_EQ(m_lifecycle->recoveryAttempts(), 3);
    m_clock.advance(1050ms);
    waitForTask(m_lifecycle->autoRecoverCore(u"crash"_s));
    EXPECT_EQ(m_geoWrites, 5) << "still no attempt";
}

// Slow answers keep a restart's closing apply talking to the core while
// another restart is asked for.
TEST_F(CoreLifecycleTest, ARestartAskedForDuringAnothersClosingApplyWaitsForIt)
{
    makeLifecycle();
    startAndInitialise();
    setBehaviour("slow getIsInit 400\n");
    m_applyAsksTheCore = true;
    bool firstDone = false;
    bool secondDone = false;
    auto first = track(m_lifecycle->restartCore(false), firstDone);
    // The apply has begun and waits 400 ms for its answer, so the second restart is asked for in
    // the middle of it.
    VT_WAIT_FOR_MS(m_applies == 1, 15000);
    ASSERT_FALSE(m_lifecycle->isRestartInFlight()) << "in its closing apply";
    auto second = track(m_lifecycle->restartCore(false), secondDone);
    VT_WAIT_FOR_MS(firstDone && secondDone, 20000);

    // One write comes from the start and one from each restart. Had the second restart stopped the
    // core at once, the first apply's question would have gone without its answer and given false.
    EXPECT_EQ(m_geoWrites, 3) << "two restart bodies, one after the other";
    EXPECT_EQ(m_applyAnswers, (QList<bool> { true, true })) << "no core was stopped under an apply";
    EXPECT_EQ(m_status.value(), CoreStatus::connected);
}

// The first TUN consent comes in an apply, maybe a restart's own closing
// one, which waits for the restart it asks for.
TEST_F(CoreLifecycleTest, ARestartAskedForByAClosingApplyRunsAtOnce)
{
    makeLifecycle();
    startAndInitialise();
    bool nestedDone = false;
    int nested = 0;
    m_nestedRestart = [&]() -> QCoro::Task<> {
        // The nested restart ends in an apply of its own, which comes back to this hook; the
        // counter lets that second call return at once, so the nesting stops there.
        if (nested++ > 0)
            co_return;
        // restartCore() would wait for the running apply to end, and that apply waits for this
        // call, so neither could go on. This form does not wait for the apply.
        co_await m_lifecycle->restartCoreWithinApply(false);
        nestedDone = true;
    };
    bool done = false;
    auto restart = track(m_lifecycle->restartCore(false), done);
    VT_WAIT_FOR_MS(done, 20000);
    EXPECT_TRUE(nestedDone);
    EXPECT_EQ(m_geoWrites, 3);
    EXPECT_EQ(m_status.value(), CoreStatus::connected);
}

TEST_F(CoreLifecycleTest, ARestartResumedAfterTheLifecycleIsGoneTouchesNothing)
{
    makeLifecycle();
    startAndInitialise();
    setBehaviour("slow getIsInit 2000\n");
    bool done = false;
    auto restart = track(m_lifecycle->restartCore(false), done);
    // Connected while still in flight means that the restart has its new core and is inside the
    // initialisation, waiting for the slow answer.
    VT_WAIT_FOR(m_lifecycle->isRestartInFlight() && m_status.value() == CoreStatus::connected);
    // At quit the lifecycle goes first; the connection's end then answers
    // the restart's waiting request.
    m_lifecycle.reset();
    m_portCheck.reset();
    m_connection.reset();
    // processEvents() on its own leaves deferred deletions alone when no event loop is running, so
    // they are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // Nothing is compared: the test passes if the resumed restart ends without a crash.
    SUCCEED();
}

TEST_F(CoreLifecycleTest, CoreFailureDependsOnTheStatus)
{
    makeLifecycle();
    struct Case {
        CoreStatus status;
        QString error;
        bool failure;
    };
    // While connected, the text decides: the two core errors count in whatever letter case they
    // come, and a mistake in a profile does not. In the two other statuses tried here the text
    // does not matter: the profile mistake counts, and so does an empty error.
    const Case cases[] = {
        {CoreStatus::connected, u"Core Not Initialized"_s, true},
        {CoreStatus::connected, u"[E-CORE-05] CORE NO RESPONSE: setupConfig"_s, true},
        {CoreStatus::connected, u"yaml: line 3: bad indentation"_s, false},
        {CoreStatus::disconnected, u"yaml: line 3: bad indentation"_s, true},
        {CoreStatus::connecting, QString(), true},
    };
    for (const Case& c : cases) {
        m_status.set(c.status);
        EXPECT_EQ(m_lifecycle->isCoreFailure(c.error), c.failure) << c.error.toStdString();
    }
}

} // namespace
} // namespace vantorel::test
