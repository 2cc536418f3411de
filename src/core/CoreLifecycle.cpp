/*
 * Runs the core's start, initialisation, restart and crash recovery as coroutines on shared state.
 * A restart stops the core, starts it after the port check and initialises it under a time limit,
 * then runs a tail that starts the session or applies the profile. Concurrent requests join the
 * restart in flight and share its outcome, while recovery adds an interval and an attempt limit on
 * top. Since the lifecycle can be destroyed during any wait, coroutines recheck a guarded pointer
 * before touching members, and restart steps also check whether they were abandoned.
 */
#include "core/CoreLifecycle.h"

#include "common/Debouncer.h"
#include "common/DebugLogFile.h"
#include "core/CoreError.h"
#include "core/CoreLatch.h"
#include "core/CoreService.h"
#include "core/DataDirWriteException.h"
#include "core/MixedPortCheck.h"
#include "l10n/AppLocalizations.h"

#include <QCoroSignal>
#include <QPointer>

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

using namespace Qt::StringLiterals;

namespace vantorel {

namespace {

QString truthText(bool value)
{
    return value ? u"true"_s : u"false"_s;
}

QString typeNameOf(const std::type_info& type)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // For vantorel::CoreError the last separator is at index 8, so the text from index 10,
    // CoreError, is returned. A name that cannot be demangled is used raw.
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled : type.name());
    // The demangler allocates its result with malloc, so it is released with free, which also
    // accepts the null of a failed call.
    std::free(demangled);
    const qsizetype scope = name.lastIndexOf(u"::"_s);
    return scope >= 0 ? name.mid(scope + 2) : name;
}

QCoro::Task<> runHook(const std::function<QCoro::Task<>()>& hook)
{
    if (hook)
        co_await hook();
}

} // namespace

// One restart body with everyone waiting for it.
struct CoreLifecycle::Run {
    // Shared, so a waiter's copy keeps the latch alive whatever happens to the run.
    std::shared_ptr<CoreLatch> done = std::make_shared<CoreLatch>();
    std::exception_ptr failure;
};

// The stop-start-init work of one restart: given up when the restart passes
// its time limit, after which it changes nothing more.
struct CoreLifecycle::Steps {
    // Read after each wait in the steps; work already awaited is not interrupted, but its result
    // is then discarded.
    bool abandoned = false;
    std::shared_ptr<CoreLatch> done = std::make_shared<CoreLatch>();
    std::exception_ptr failure;
};

CoreLifecycle::CoreLifecycle(CoreService& service, MixedPortCheck& portCheck, StateProvider<CoreStatus>& coreStatus,
    CoreLifecycleHooks hooks, Options options, QObject* parent)
    : QObject(parent)
    , m_service(service)
    , m_portCheck(portCheck)
    , m_coreStatus(coreStatus)
    , m_hooks(std::move(hooks))
    , m_options(options)
{
}

CoreLifecycle::~CoreLifecycle() = default;

DebugLogFile& CoreLifecycle::debugLog() const
{
    return m_options.debugLog ? *m_options.debugLog : DebugLogFile::instance();
}

Debouncer& CoreLifecycle::debouncer() const
{
    return m_options.debouncer ? *m_options.debouncer : Debouncer::instance();
}

// ---- start and initialisation

QCoro::Task<> CoreLifecycle::startCoreWithPortCheck()
{
    // These steps belong to no restart, so nothing can mark them abandoned and no time limit
    // applies.
    co_await startWithPortCheck(std::make_shared<Steps>());
}

QCoro::Task<> CoreLifecycle::initCore()
{
    co_await initialise(std::make_shared<Steps>());
}

QCoro::Task<> CoreLifecycle::startWithPortCheck(std::shared_ptr<Steps> steps)
{
    QPointer<CoreLifecycle> self(this);
    m_coreStatus.set(CoreStatus::connecting);
    co_await m_portCheck.ensureMixedPortFree();
    if (!self || steps->abandoned)
        co_return;
    const QString result = co_await m_service.startCore();
    if (!self)
        co_return;
    if (steps->abandoned) {
        // A core that connected after its restart gave up is not left running
        // behind a disconnected status, unless a newer restart owns it now.
        if (result.isEmpty() && m_latestSteps == steps)
            co_await m_service.stopCore(false);
        co_return;
    }
    // An empty result means the core started; other text is the error, which goes to the hook and
    // is not thrown.
    if (result.isEmpty()) {
        m_coreStatus.set(CoreStatus::connected);
        co_return;
    }
    m_coreStatus.set(CoreStatus::disconnected);
    if (m_hooks.showStartError)
        m_hooks.showStartError(result);
}

QCoro::Task<> CoreLifecycle::initialise(std::shared_ptr<Steps> steps)
{
    QPointer<CoreLifecycle> self(this);
    const bool initialised = co_await m_service.getIsInit();
    if (!self || steps->abandoned)
        co_return;
    // A core that is already initialised needs only its groups reloaded; the data files and the
    // init request are skipped.
    if (initialised) {
        co_await runHook(m_hooks.updateGroups);
        co_return;
    }

    bool accepted = false;
    try {
        co_await runHook(m_hooks.writeGeoDataFiles);
        if (!self || steps->abandoned)
            co_return;
        const QString home = m_hooks.homeDir ? m_hooks.homeDir() : QString();
        QByteArray key;
        if (m_hooks.loadDataCodecKey)
            key = co_await m_hooks.loadDataCodecKey();
        if (!self || steps->abandoned)
            co_return;
        const qint64 version = m_hooks.osVersion ? m_hooks.osVersion() : 0;
        // Named, then moved: GCC destroys a braced temporary inside co_await twice.
        InitParams params;
        params.homeDir = home;
        params.version = version;
        // Sent as hex text, two digits for each byte: a 16-byte key becomes 32 characters.
        params.key = QString::fromLatin1(key.toHex());
        accepted = co_await m_service.initClash(std::move(params));
    } catch (const DataDirWriteException& error) {
        if (!self || steps->abandoned)
            co_return;
        // The flag limits the dialog to the first failure and also makes autoRecoverCore skip,
        // since a restart would meet the same unwritable directory. Other exceptions pass through
        // to the caller.
        if (!m_dataDirUnwritable) {
            m_dataDirUnwritable = true;
            if (m_hooks.showDataDirDialog)
                m_hooks.showDataDirDialog(
                    l10n::AppLocalizations::current().dataDirWriteFailed() + u"\n\n"_s + error.path());
        }
        co_return;
    }
    if (!self || steps->abandoned || accepted)
        co_return;
    // Reached when the request was answered with false; this is logged, not thrown, so a
    // surrounding restart still goes on to its tail.
    debugLog().logError(u"[E-CORE-04] core init failed (false or no response) coreStatus="_s
        + enumWireName(m_coreStatus.value()));
}

// ---- restart

QCoro::Task<> CoreLifecycle::restartCore(bool start)
{
    co_await joinOrRestart(start, true);
}

QCoro::Task<> CoreLifecycle::restartCoreWithinApply(bool start)
{
    // Does not wait for running tails. An apply inside a tail must come this way, because waiting
    // for that tail would mean waiting for itself.
    co_await joinOrRestart(start, false);
}

QCoro::Task<> CoreLifecycle::joinOrRestart(bool start, bool waitForTails)
{
    QPointer<CoreLifecycle> self(this);
    // A restart's own tail stops no core under another's apply.
    while (!m_inFlight && waitForTails && m_tails > 0) {
        // A local copy is needed because runTail replaces the member latch when a new group of
        // tails begins. The loop then checks again, as another restart or tail may have started
        // before this coroutine resumed.
        const std::shared_ptr<CoreLatch> ended = m_tailsEnded;
        co_await qCoro(ended.get(), &CoreLatch::fired);
        if (!self)
            co_return;
    }
    if (m_inFlight) {
        debugLog().debugLogInfo(u"[core] restartCore joined in-flight restart (start="_s + truthText(start) + u')');
        const std::shared_ptr<Run> run = m_inFlight;
        // The latch fires once, so waiting on one that has already fired would never resume.
        if (!run->done->isFired())
            co_await qCoro(run->done.get(), &CoreLatch::fired);
        if (run->failure)
            std::rethrow_exception(run->failure);
        if (!self)
            co_return;
        // The joined restart may have been asked for without a start. If restartCore(false) is in
        // flight and restartCore(true) joins with no session running, the tail only applies the
        // profile, and the session is started here.
        if (start && !(m_hooks.isSessionRunning && m_hooks.isSessionRunning()))
            co_await startSession();
        co_return;
    }

    const auto run = std::make_shared<Run>();
    m_inFlight = run;
    try {
        co_await runCoreRestart(start, run);
    } catch (...) {
        // Kept rather than thrown at once, so the slot is released and the latch fired first;
        // otherwise joiners would wait forever. They rethrow the same failure.
        run->failure = std::current_exception();
    }
    // The connection's destructor can resume a restart at quit, after the lifecycle.
    if (self)
        releaseInFlight(run);
    run->done->fire();
    if (run->failure)
        std::rethrow_exception(run->failure);
}

void CoreLifecycle::releaseInFlight(const std::shared_ptr<Run>& run)
{
    // Compared first because this runs twice for a successful restart, before the tail and after
    // it. By the second call a newer restart may hold the slot and must keep it.
    if (m_inFlight == run)
        m_inFlight.reset();
}

QCoro::Task<> CoreLifecycle::runCoreRestart(bool start, std::shared_ptr<Run> run)
{
    QPointer<CoreLifecycle> self(this);
    m_restarting = true;
    // A pending debounced apply would reach a core that is being stopped; the tail brings the
    // profile or session back afterwards.
    debouncer().cancelDebounce(FunctionTag::applyProfile);
    m_coreStatus.set(CoreStatus::disconnected);

    const auto steps = std::make_shared<Steps>();
    m_latestSteps = steps;
    runRestartSteps(steps); // detached: it reports through steps->done
    // Resumes on the latch or on the time limit, so the latch is tested again below to tell which.
    // The check before it covers steps that finished without suspending.
    if (!steps->done->isFired())
        co_await qCoro(steps->done.get(), &CoreLatch::fired, m_options.limits.restart);
    if (!self)
        co_return;

    if (!steps->done->isFired()) {
        steps->abandoned = true;
        m_restarting = false;
        // Abandoned steps return without setting a status, which would otherwise stay at
        // connecting.
        if (m_coreStatus.value() == CoreStatus::connecting)
            m_coreStatus.set(CoreStatus::disconnected);
        const QString line = u"[core] restartCore timed out (shutdown/connect/init > 60s)"_s;
        debugLog().logError(line);
        throw CoreError(line);
    }
    m_restarting = false;
    if (steps->failure)
        std::rethrow_exception(steps->failure);

    // The tail's apply may itself ask for a restart (a recovery after a failed
    // apply, the first TUN consent): that is a new restart, never this one.
    releaseInFlight(run);
    co_await runTail(start);
}

QCoro::Task<> CoreLifecycle::runTail(bool start)
{
    QPointer<CoreLifecycle> self(this);
    // Tails can overlap when one tail's apply restarts the core: the count goes 0, 1, 2, then back
    // to 1 and 0. The latch is made on the first step up and fires only on the last step down.
    if (m_tails++ == 0)
        m_tailsEnded = std::make_shared<CoreLatch>();
    std::exception_ptr failure;
    try {
        if (start || (m_hooks.isSessionRunning && m_hooks.isSessionRunning()))
            co_await startSession();
        else
            co_await runHook(m_hooks.applyProfileForced);
    } catch (...) {
        // Held until the count has been lowered, so a failed tail cannot leave later restarts
        // waiting.
        failure = std::current_exception();
    }
    if (self && --m_tails == 0)
        m_tailsEnded->fire();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> CoreLifecycle::runRestartSteps(std::shared_ptr<Steps> steps)
{
    QPointer<CoreLifecycle> self(this);
    try {
        co_await m_service.stopCore(true);
        if (self && !steps->abandoned)
            co_await startWithPortCheck(steps);
        if (self && !steps->abandoned)
            co_await initialise(steps);
    } catch (...) {
        // Nobody awaits this coroutine, so the failure is stored for runCoreRestart, and set
        // before the latch fires so that the woken waiter sees it.
        steps->failure = std::current_exception();
    }
    steps->done->fire();
}

QCoro::Task<> CoreLifecycle::startSession()
{
    co_await runHook(m_hooks.startSessionAfterRestart);
}

// ---- recovery

QCoro::Task<> CoreLifecycle::autoRecoverCore(QString reason, bool restoreStart)
{
    QPointer<CoreLifecycle> self(this);
    // Recovery is dropped, not queued, while the app exits or another recovery runs.
    if (m_exiting || m_recovering)
        co_return;
    if (m_dataDirUnwritable) {
        debugLog().logWarning(u"[core] skip auto recover: data directory is not writable (reason="_s + reason + u')');
        co_return;
    }
    const Clock::Duration now = (m_options.clock ? *m_options.clock : Clock::steady()).now();
    // Measured from the beginning of the previous attempt. A call refused here uses up no attempt.
    if (m_lastRecovery && now - *m_lastRecovery < m_options.limits.recoveryInterval)
        co_return;
    if (m_recoveryAttempts >= m_options.limits.recoveryAttempts) {
        debugLog().logWarning(u"[E-RECOVER-02] 自动恢复已达上限("_s + QString::number(m_options.limits.recoveryAttempts)
            + u")，停止重试 (reason="_s + reason + u')');
        co_return;
    }

    m_recovering = true;
    m_lastRecovery = now;
    ++m_recoveryAttempts;
    debugLog().logEvent(u"core"_s, u"auto recover"_s,
        { { u"attempt"_s, m_recoveryAttempts }, { u"reason"_s, reason }, { u"restoreStart"_s, restoreStart } });
    try {
        co_await joinOrRestart(restoreStart, true);
        if (self && m_coreStatus.value() == CoreStatus::connected) {
            // Only a restart that ends connected clears the count. With a limit of 3, three
            // attempts in a row without that make the fourth call log the limit and return.
            m_recoveryAttempts = 0;
            debugLog().debugLogInfo(u"[core] 自动恢复成功 (reason="_s + reason + u')');
        }
    } catch (const std::exception& error) {
        if (self)
            debugLog().logError(u"[E-RECOVER-01] 自动恢复失败 (type="_s + typeNameOf(typeid(error)) + u", reason="_s
                    + reason + u')',
                QString::fromUtf8(error.what()));
    } catch (...) {
        if (self)
            debugLog().logError(u"[E-RECOVER-01] 自动恢复失败 (type=unknown, reason="_s + reason + u')');
    }
    // Reached after success and after failure, since both handlers swallow the exception; a flag
    // left set would block later recoveries.
    if (self)
        m_recovering = false;
}

bool CoreLifecycle::isCoreFailure(const QString& errorText) const
{
    // Without a connected core, an error of whatever text counts as a core failure. When
    // connected, the text decides, ignoring case, so "Core No Response" matches.
    if (m_coreStatus.value() != CoreStatus::connected)
        return true;
    const QString text = errorText.toLower();
    return text.contains(u"not initialized"_s) || text.contains(u"core no response"_s);
}

} // namespace vantorel
