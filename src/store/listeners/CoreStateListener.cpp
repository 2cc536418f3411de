/*
 * Subscribes to store providers and turns their changes into work for the core. A profile change
 * runs forced applies one after another in a coroutine, changed update params go through the
 * debouncer to the feed, and both the log setting and the connection status lead to
 * setLogStreaming. The two apply flags are shared between the profile callback and the coroutine.
 * Profile and parameter changes are ignored until the controller is initialised.
 */
#include "store/listeners/CoreStateListener.h"

#include "common/DebugLogFile.h"
#include "common/Debouncer.h"
#include "store/AppController.h"
#include "store/listeners/CoreFeedActions.h"
#include "store/listeners/ListenerSelectors.h"

#include <QPointer>

namespace vantorel {

CoreStateListener::CoreStateListener(AppController& controller, ListenerSelectors& selectors, CoreFeedActions* feed,
    ListenerOptions options, QObject* parent)
    : QObject(parent)
    , m_controller(controller)
    , m_feed(feed)
    , m_options(options)
{
    ProviderContainer& c = controller.container();

    m_subscriptions.push_back(selectors.setupProfileIdProvider.listen(
        [this](const std::optional<qint64>&, const std::optional<qint64>&) { onCurrentProfileChanged(); }));

    m_subscriptions.push_back(selectors.updateParamsProvider.listen([this](const auto&, const auto&) {
        if (!m_controller.isInitialised() || !m_feed)
            return;
        // The feed was checked above and the pointer is never reassigned, so the delayed call
        // needs no null check of its own.
        debouncer().debounce(FunctionTag::updateConfig, [this] { m_feed->runConfigUpdate(); }, m_options.updateConfig, this);
    }));

    // Every core process starts without streaming: each connection hears the
    // setting again, and a change reaches a connected core at once.
    m_openLogs = select([](const AppSettingProps& s) { return s.openLogs; }, c.appSettingProvider);
    m_subscriptions.push_back(m_openLogs.listen(
        [this, &c](bool, bool on) {
            // A change while the core is not connected is dropped here; the status listener below
            // reads the current setting once the connection comes.
            if (c.coreStatusProvider.value() == CoreStatus::connected)
                setLogStreaming(on);
        },
        true));
    m_subscriptions.push_back(c.coreStatusProvider.listen([this](CoreStatus, CoreStatus next) {
        if (next == CoreStatus::connected)
            setLogStreaming(m_openLogs.value());
    }));
}

CoreStateListener::~CoreStateListener() = default;

Debouncer& CoreStateListener::debouncer() const
{
    return m_options.debouncer ? *m_options.debouncer : Debouncer::instance();
}

void CoreStateListener::onCurrentProfileChanged()
{
    ProviderContainer& c = m_controller.container();
    if (!m_controller.isInitialised() || !c.initProvider.value())
        return;
    c.delayDataSourceProvider.provider().set(DelayMap());
    // One forced apply at a time: a switch that arrives while one runs (the
    // setup state passing through none, or a quick second switch) gets one
    // more apply after it, which reads the profile current by then.
    if (m_applying) {
        m_applyAgain = true;
    } else {
        // Set before the call: the coroutine starts at once and clears the flag itself, so setting
        // it afterwards could leave it true for good.
        m_applying = true;
        runForcedApplies();
    }
    // The coroutine returns here at its first suspension, so these lists can be replaced while the
    // apply is still running.
    c.logsProvider.set(CappedList<Log>(kListCapAfterProfileChange));
    c.requestsProvider.set(CappedList<TrackerInfo>(kListCapAfterProfileChange));
}

QCoro::Task<> CoreStateListener::runForcedApplies()
{
    // The listener can be destroyed while an apply is suspended. This pointer turns null then and
    // is checked before a member is touched again.
    QPointer<CoreStateListener> self(this);
    do {
        // Cleared before the apply, so a switch during it is seen by the loop condition. Three
        // switches during one apply still make only one more round.
        m_applyAgain = false;
        try {
            co_await m_controller.applyProfile(true);
        } catch (const std::exception& error) {
            DebugLogFile::instance().logError(QStringLiteral("[core] apply profile failed"), QString::fromUtf8(error.what()));
        } catch (...) {
            DebugLogFile::instance().logError(QStringLiteral("[core] apply profile failed"));
        }
        if (!self)
            co_return;
    } while (m_applyAgain);
    // Cleared before the signal, so a slot that reads isApplying sees false.
    m_applying = false;
    Q_EMIT applyIdle();
}

void CoreStateListener::setLogStreaming(bool on)
{
    if (!m_feed)
        return;
    if (on)
        m_feed->startLog();
    else
        m_feed->stopLog();
}

} // namespace vantorel
