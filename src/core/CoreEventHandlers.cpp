/*
 * Turns core events into changes of app state. Logs and requests are appended to their lists,
 * while delay results and loaded providers also schedule a debounced groups reload. A crash marks
 * the core disconnected, stops it and then starts automatic recovery through the lifecycle.
 * Handlers that suspend hold a guarded pointer and stop if this object has gone by the time they
 * resume.
 */
#include "core/CoreEventHandlers.h"

#include "common/Debouncer.h"
#include "common/DebugLogFile.h"
#include "core/CoreLifecycle.h"
#include "core/CoreService.h"
#include "store/state/CappedListAppend.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace vantorel {

CoreEventHandlers::CoreEventHandlers(
    CoreLifecycle& lifecycle, CoreEventTargets targets, Options options, QObject* parent)
    : QObject(parent)
    , m_lifecycle(lifecycle)
    , m_targets(std::move(targets))
    , m_options(options)
{
}

CoreEventHandlers::~CoreEventHandlers() = default;

Debouncer& CoreEventHandlers::debouncer() const
{
    return m_options.debouncer ? *m_options.debouncer : Debouncer::instance();
}

DebugLogFile& CoreEventHandlers::debugLog() const
{
    return m_options.debugLog ? *m_options.debugLog : DebugLogFile::instance();
}

void CoreEventHandlers::onLog(const Log& log)
{
    appendTo(m_targets.logs, log);
    // An error without text is still stored in the list but shows no message.
    if (log.logLevel == LogLevel::error && !log.payload.isEmpty() && m_targets.showMessage)
        m_targets.showMessage(log.payload);
}

void CoreEventHandlers::onDelay(const Delay& delay)
{
    if (m_targets.addDelayResult)
        m_targets.addDelayResult(delay);
    // Each delay restarts the wait: with the default 5000 ms, results at 0, 1 and 2 seconds lead
    // to one schedule call at about 7 seconds. The callback captures its own copy of the function.
    debouncer().debounce(
        FunctionTag::updateDelay,
        [schedule = m_targets.scheduleUpdateGroups] {
            if (schedule)
                schedule();
        },
        m_options.updateDelayWait, this);
}

void CoreEventHandlers::onRequest(const TrackerInfo& request)
{
    appendTo(m_targets.requests, request);
}

QCoro::Task<> CoreEventHandlers::onLoaded(QString providerName)
{
    QPointer<CoreEventHandlers> self(this);
    const std::optional<ExternalProvider> provider
        = co_await m_lifecycle.service().getExternalProvider(std::move(providerName));
    if (!self)
        co_return;
    updateExternalProviderInState(m_targets.providers, provider);
    debouncer().debounce(
        FunctionTag::loadedProvider,
        [schedule = m_targets.scheduleUpdateGroups] {
            if (schedule)
                schedule();
        },
        m_options.loadedProviderWait, this);
}

QCoro::Task<> CoreEventHandlers::onCrash(QString message)
{
    QPointer<CoreEventHandlers> self(this);
    // Checked first, so that a core going down while the app quits does not trigger a recovery.
    if (m_lifecycle.isExiting()) {
        debugLog().debugLogInfo(u"[core] crash event ignored: app exiting (message="_s + message + u')');
        co_return;
    }
    StateProvider<CoreStatus>& status = m_lifecycle.coreStatus();
    const bool running = m_targets.isSessionRunning && m_targets.isSessionRunning();
    debugLog().debugLogInfo(u"[core] crash event received | vpn="_s + (running ? u"true"_s : u"false"_s)
        + u" coreStatus="_s + enumWireName(status.value()) + u" message="_s + message);
    // A crash matters only for a connected core; while connecting, the start in progress reports
    // its own outcome.
    if (status.value() != CoreStatus::connected)
        co_return;
    // Set before the first await, so a second crash event arriving during the stop returns at the
    // check above instead of starting another stop and recovery.
    status.set(CoreStatus::disconnected);
    if (m_targets.isForeground && m_targets.isForeground() && m_targets.showMessageFromContext)
        m_targets.showMessageFromContext(message);
    co_await m_lifecycle.service().stopCore(false);
    if (!self)
        co_return;
    m_lifecycle.autoRecoverCore(u"crash"_s); // started, not awaited
}

void CoreEventHandlers::updateExternalProviderInState(
    StateProvider<QList<ExternalProvider>>& providers, const std::optional<ExternalProvider>& provider)
{
    if (!provider)
        return;
    const QList<ExternalProvider>& current = providers.value();
    for (qsizetype i = 0; i < current.size(); ++i) {
        if (current.at(i).name != provider->name)
            continue;
        // The list is copied, changed and set as a whole through the provider. The first entry
        // with the name is replaced in place, keeping the order; an unknown name leaves the state
        // untouched.
        QList<ExternalProvider> next = current;
        next[i] = *provider;
        providers.set(std::move(next));
        return;
    }
}

} // namespace vantorel
