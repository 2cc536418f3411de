/*
 * Runs a proxy session as coroutines over the core service and writes the results into the
 * container's providers. A start applies the profile, opens the listener, sets m_startTime and
 * runs the tick tasks; each finished pass arms a one-shot timer for the next. m_startTime is the
 * mark of a running session: a stop clears it first, so a pass still in flight arms no timer.
 * Group reloads and proxy selections go through the debouncer, apart from the tick. The object may
 * be destroyed while a coroutine is suspended, so members are touched after a co_await only once a
 * QPointer check has passed.
 */
#include "core/ProxySession.h"

#include "common/AppLog.h"
#include "common/Debouncer.h"
#include "common/DebugLogFile.h"
#include "core/CoreError.h"
#include "core/CoreService.h"
#include "core/LandingConfig.h"
#include "store/ProviderContainer.h"
#include "store/selectors/GroupSelection.h"

#include <QCoroFuture>
#include <QCoroTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace vantorel {

namespace {

// Carries either the groups or an error text out of the worker thread, so that no exception has to
// cross it. When error is set, groups is empty.
struct GroupsOutcome {
    QList<Group> groups;
    std::optional<QString> error;
};

// The worker owns the state moved into it, so the providers may change while it computes.
QFuture<GroupsOutcome> startComputeGroups(ComputeGroupsState state)
{
    return QtConcurrent::run([state = std::move(state)]() -> GroupsOutcome {
        try {
            return { ProxySession::computeGroupsOf(state), std::nullopt };
        } catch (const std::exception& error) {
            return { {}, QString::fromUtf8(error.what()) };
        }
    });
}

// Raises the worker's error again on the caller's side. Only the what() text survives; the type is
// CoreError whatever was thrown.
QList<Group> unwrapGroups(GroupsOutcome outcome)
{
    if (outcome.error)
        throw CoreError(*outcome.error);
    return std::move(outcome.groups);
}

} // namespace

ProxySession::ProxySession(ProviderContainer& container, CoreService& core, ProxySessionHooks hooks,
    ProxySessionOptions options, QObject* parent)
    : QObject(parent)
    , m_container(container)
    , m_core(core)
    , m_hooks(std::move(hooks))
    , m_options(options)
{
}

ProxySession::~ProxySession() = default;

DebugLogFile& ProxySession::debugLog() const
{
    return m_options.debugLog ? *m_options.debugLog : DebugLogFile::instance();
}

Debouncer& ProxySession::debouncer() const
{
    return m_options.debouncer ? *m_options.debouncer : Debouncer::instance();
}

// Three paths: a stop ends the session and clears the traffic and run-time values; an init start
// lets the profile hook begin the tick through a callback; any other start applies the profile to
// the end and then begins the tick itself.
QCoro::Task<> ProxySession::updateRunningStatus(bool isStart, bool isInit)
{
    QPointer<ProxySession> self(this);
    const ClashConfig& patch = m_container.patchClashConfigProvider.value();
    if (!isStart) {
        debugLog().logEvent(QStringLiteral("VPN"), QStringLiteral("stop"));
        co_await stopCoreSession();
        if (!self)
            co_return;
        m_core.resetTraffic();
        // A new list with the old capacity empties the history and keeps its limit.
        m_container.trafficsProvider.set(CappedList<Traffic>(m_container.trafficsProvider.value().maxLength()));
        m_container.totalTrafficProvider.set(Traffic {});
        m_container.runTimeProvider.set(std::nullopt);
        m_container.checkIpNumProvider.update([](qint64 v) { return v + 1; });
        co_return;
    }
    debugLog().logEvent(QStringLiteral("VPN"), QStringLiteral("start"),
        { { QStringLiteral("mode"), enumValueName(patch.mode) }, { QStringLiteral("tun"), patch.tun.enable },
            { QStringLiteral("realTun"), m_container.realTunEnableProvider.value() }, { QStringLiteral("isInit"), isInit } });
    if (isInit) {
        // Cleared before the hook is awaited, so pendingInitStatus() is already false while the
        // first profile is being applied. Nothing sets it back.
        m_pendingInitStatus = false;
        if (m_hooks.applyProfile) {
            // Named before the co_await: GCC 12 destroys a temporary inside it twice.
            std::function<void()> startTick = [self] {
                if (self)
                    self->startSessionTick(self->sessionTasks());
            };
            // The callback drops the task that startSessionTick returns; a QCoro task starts at
            // once and runs on without an owner.
            QCoro::Task<QString> applying = m_hooks.applyProfile(false, true, std::move(startTick));
            co_await applying;
        }
        co_return;
    }
    const bool restarting = m_hooks.isRestartInFlight && m_hooks.isRestartInFlight();
    // The start is handed over completely: restartCore(true) starts the session itself after the
    // restart, so going on from here would start it a second time.
    if (restarting || !m_core.isCoreConnected()) {
        if (m_hooks.restartCore)
            co_await m_hooks.restartCore(true);
        co_return;
    }
    if (!m_container.initProvider.value())
        co_return;
    if (m_hooks.applyProfile) {
        // The callback is empty because the tick is started below, once the whole apply has
        // finished.
        QCoro::Task<QString> applying = m_hooks.applyProfile(true, true, std::function<void()>());
        co_await applying;
    }
    if (!self)
        co_return;
    QCoro::Task<> ticking = startSessionTick(sessionTasks());
    co_await ticking;
}

// The tasks hold a QPointer instead of this, since a suspended pass can outlive the session.
std::vector<ProxySession::TickTask> ProxySession::sessionTasks()
{
    QPointer<ProxySession> self(this);
    return {
        [self]() -> QCoro::Task<> {
            if (self)
                self->updateRunTime();
            co_return;
        },
        [self]() -> QCoro::Task<> {
            if (self)
                co_await self->refreshTraffic();
        },
    };
}

void ProxySession::updateRunTime()
{
    if (!m_startTime) {
        m_container.runTimeProvider.set(std::nullopt);
        return;
    }
    // Worked out from the start time on each pass instead of counted up, so late passes add no
    // drift. The unit is milliseconds: a start 90 seconds ago gives 90000.
    m_container.runTimeProvider.set(QDateTime::currentMSecsSinceEpoch() - m_startTime->toMSecsSinceEpoch());
}

QCoro::Task<> ProxySession::refreshTraffic()
{
    QPointer<ProxySession> self(this);
    // Read once, so that both requests below use the same setting even if it changes between them.
    const bool onlyProxy = m_container.appSettingProvider.value().onlyStatisticsProxy;
    const Traffic traffic = co_await m_core.getTraffic(onlyProxy);
    if (!self)
        co_return;
    CappedList<Traffic> traffics = m_container.trafficsProvider.value().shareItems();
    traffics.add(traffic);
    // Set before the next request, so the sample is kept even if the request for the total fails.
    m_container.trafficsProvider.set(std::move(traffics));
    const Traffic total = co_await m_core.getTotalTraffic(onlyProxy);
    if (!self)
        co_return;
    m_container.totalTrafficProvider.set(total);
}

QCoro::Task<> ProxySession::startSessionTick(std::vector<TickTask> tasks)
{
    QPointer<ProxySession> self(this);
    co_await m_core.startListener();
    if (!self)
        co_return;
    // A time that is already set stays, so another start during a session does not set the run
    // time back to zero.
    if (!m_startTime)
        m_startTime = QDateTime::currentDateTimeUtc();
    co_await runSessionTick(std::move(tasks));
}

// Runs one pass of the tasks in order, then arms the timer for the next. Without an argument, as
// from the timer, it repeats the stored tasks.
QCoro::Task<> ProxySession::runSessionTick(std::optional<std::vector<TickTask>> tasks)
{
    QPointer<ProxySession> self(this);
    // Keeps a single chain of passes: a call while one runs or waits returns and ignores its
    // tasks. A single-shot timer is no longer active when it fires, so its own call gets through.
    if (isTickScheduled() || m_passRunning)
        co_return;
    if (tasks)
        m_tasks = std::move(*tasks);
    if (m_tasks.empty())
        co_return;
    m_passRunning = true;
    // The copy lives in the coroutine frame. A suspended task still uses its lambda's captures,
    // which would be gone if the session and m_tasks were destroyed meanwhile.
    const std::vector<TickTask> pass = m_tasks;
    for (const TickTask& task : pass) {
        // One failing task must not end the session's tick.
        std::exception_ptr failure;
        try {
            co_await task();
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
        if (failure)
            logAppMessage(u"session tick task failed: " % errorTextOf(failure), LogLevel::warning);
    }
    m_passRunning = false;
    // This pass may have been called from the old timer's timeout signal, so the timer must not be
    // deleted on the spot.
    if (m_tickTimer)
        m_tickTimer->deleteLater();
    m_tickTimer.clear();
    // The next pass only while the session runs; a stop during the pass ends it.
    if (m_startTime) {
        auto* timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this] { runSessionTick(); });
        timer->start(m_options.tickInterval);
        m_tickTimer = timer;
    }
    // Also emitted for a pass during which the session was stopped.
    Q_EMIT tickPassed();
}

// Ends the tick in both of its states: without m_startTime a suspended pass arms no timer, and a
// waiting timer is stopped here. The listener is closed last, even when no session was running.
QCoro::Task<> ProxySession::stopCoreSession()
{
    m_startTime.reset();
    if (m_tickTimer) {
        m_tickTimer->stop();
        m_tickTimer->deleteLater();
        m_tickTimer.clear();
    }
    co_await m_core.stopListener();
}

QList<Group> ProxySession::computeGroupsOf(const ComputeGroupsState& state)
{
    return computeGroups(state);
}

// The settings are read before the first co_await and no member is used after it, so this needs no
// check that the object still exists.
QCoro::Task<QList<Group>> ProxySession::fetchGroups()
{
    ComputeGroupsState state;
    state.sortType = m_container.proxiesStyleSettingProvider.value().sortType;
    state.delayMap = m_container.delayDataSourceProvider.value();
    state.defaultTestUrl = m_container.appSettingProvider.value().testUrl;
    state.selectedMap = m_container.selectedMapProvider.value();
    state.proxiesData = co_await m_core.getProxies();
    QFuture<GroupsOutcome> computed = startComputeGroups(std::move(state));
    co_await QFuture<void>(computed); // the typed await would copy the result here
    co_return unwrapGroups(computed.takeResult());
}

// Only an empty answer is tried again; an exception ends the loop at once. With the default delay,
// three empty answers mean two waits of 200 ms and then the text "retry error". Either failure
// empties groupsProvider.
QCoro::Task<> ProxySession::updateGroups()
{
    QPointer<ProxySession> self(this);
    if (!m_hooks.isInitialised || !m_hooks.isInitialised())
        co_return;
    logAppMessage(QStringLiteral("updateGroups"));
    QList<Group> groups;
    QString error;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) {
            QTimer delay;
            delay.setSingleShot(true);
            delay.start(m_options.groupsRetryDelay);
            co_await delay;
            if (!self)
                co_return;
        }
        std::exception_ptr failure;
        try {
            groups = co_await fetchGroups();
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
        if (failure) {
            error = errorTextOf(failure);
            break;
        }
        if (!groups.isEmpty())
            break;
    }
    if (groups.isEmpty()) {
        logAppMessage(u"updateGroups error: " % (error.isEmpty() ? QStringLiteral("retry error") : error));
        m_container.groupsProvider.set({});
    } else {
        m_container.groupsProvider.set(std::move(groups));
    }
    // Sent after a failure too, so receivers have to look at groupsProvider for the result.
    Q_EMIT groupsUpdated();
}

void ProxySession::scheduleUpdateGroups()
{
    QPointer<ProxySession> self(this);
    // The default debouncer is shared by the whole app and can outlive this session, hence the
    // QPointer in the callback.
    debouncer().debounce(
        FunctionTag::updateGroups,
        [self] {
            if (self)
                self->updateGroups();
        },
        m_options.debounceWindow, this);
}

void ProxySession::selectGroupProxy(const QString& groupName, const QString& proxyName)
{
    QPointer<ProxySession> self(this);
    // The names are captured by value because the caller's strings may be gone when the callback
    // runs.
    debouncer().debounce(
        FunctionTag::changeProxy,
        [self, groupName, proxyName] {
            if (self)
                self->runSelection(groupName, proxyName);
        },
        m_options.debounceWindow, this);
}

// The parameters are taken by value: references would dangle once the coroutine is suspended and
// its caller has moved on.
QCoro::Task<> ProxySession::runSelection(QString groupName, QString proxyName)
{
    QPointer<ProxySession> self(this);
    // Built in its own statements: GCC 12 destroys a braced temporary inside co_await twice.
    ChangeProxyParams params { groupName, proxyName };
    QCoro::Task<QString> changing = m_core.changeProxy(std::move(params));
    const QString error = co_await changing;
    if (!self)
        co_return;
    // The core answers with an error text, empty on success. After a failure the connections and
    // groups stay as they are.
    if (!error.isEmpty()) {
        logAppMessage(u"changeProxy failed: " % error, LogLevel::warning);
        co_return;
    }
    if (m_container.appSettingProvider.value().closeConnections)
        m_core.closeConnections();
    else
        m_core.resetConnections();
    m_container.checkIpNumProvider.update([](qint64 v) { return v + 1; });
    // The reload is only scheduled, so proxySelected does not mean that the groups are up to date.
    scheduleUpdateGroups();
    Q_EMIT proxySelected();
}

// Both conditions are read at the time of the call; the choice then takes selectGroupProxy's
// debounced way.
void ProxySession::switchGlobalToLanding()
{
    if (!m_hooks.activeLandingProxy || !m_hooks.activeLandingProxy())
        return;
    if (m_container.patchClashConfigProvider.value().mode != Mode::global)
        return;
    selectGroupProxy(QStringLiteral("GLOBAL"), kLandingProxyName);
}

// Replaces the first entry with the same name. An unknown name is not added, and the provider list
// is then not set again.
void ProxySession::updateExternalProviderInState(const std::optional<ExternalProvider>& provider)
{
    if (!provider)
        return;
    QList<ExternalProvider> providers = m_container.providersProvider.value();
    for (ExternalProvider& entry : providers) {
        if (entry.name == provider->name) {
            entry = *provider;
            // The loop's own list has been moved away here, so the return must follow directly.
            m_container.providersProvider.set(std::move(providers));
            return;
        }
    }
}

} // namespace vantorel
