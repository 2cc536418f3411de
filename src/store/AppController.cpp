/*
 * Forwards state reads and changes to the bound container, whose accessor throws before attach,
 * and core work to the registered CoreActions. Saves of the configuration meet in one counter: a
 * running save raises m_savesInFlight, and the flush and stop calls wait until it is back at zero.
 * The profile writes sit in free functions that take the container, so callers with their own
 * container follow the same rules.
 */
#include "store/AppController.h"

#include "common/AppLog.h"
#include "common/DebugLogFile.h"
#include "common/Debouncer.h"
#include "store/CoreActions.h"
#include "store/StoredConfigLoader.h"
#include "store/state/AwaitValue.h"
#include "store/state/CappedListAppend.h"

#include <stdexcept>

namespace vantorel {

AppController& AppController::instance()
{
    static AppController controller;
    return controller;
}

void AppController::attach(QObject* rootContext, ProviderContainer& container)
{
    if (m_container)
        return;
    m_rootContext = rootContext;
    m_container = &container;
}

void AppController::detach()
{
    // The sink holds the container, which may go once detached.
    if (m_initialised && m_container)
        setAppLogSink({});
    // The registered core actions and stored configuration stay; with the container pointer
    // cleared, a later attach can bind again.
    m_rootContext = nullptr;
    m_container = nullptr;
    m_initialised = false;
}

ProviderContainer& AppController::container() const
{
    if (!m_container)
        throw std::logic_error("AppController used before attach");
    return *m_container;
}

void AppController::setInitialised()
{
    if (m_initialised)
        return;
    m_initialised = true;
    ProviderContainer* container = m_container;
    if (!container)
        return;
    // Announced as a core line is: the logs page shows app lines as they come.
    setAppLogSink([container](LogLevel level, const QString& payload) {
        appendTo(container->logsProvider, Log::now(payload, level));
    });
}

Config AppController::readConfig() const
{
    return container().configProvider.value();
}

bool AppController::readIsStart() const
{
    return container().isStartProvider.value();
}

QList<Group> AppController::readGroups() const
{
    return container().groupsProvider.value();
}

std::optional<Profile> AppController::readCurrentProfile() const
{
    return container().currentProfileProvider.value();
}

qint64 AppController::readMixedPort() const
{
    return container().effectiveMixedPortProvider.value();
}

void AppController::triggerIpCheck()
{
    incrementCounter(container().checkIpNumProvider);
}

void AppController::changeMode(Mode mode)
{
    ProviderContainer& c = container();
    // The updater changes a copy of the current configuration, so the other fields keep their
    // values.
    c.patchClashConfigProvider.updateState([mode](const ClashConfig& config) {
        ClashConfig next = config;
        next.mode = mode;
        return next;
    });
    if (mode == Mode::global)
        setCurrentGroupName(QStringLiteral("GLOBAL"));
    triggerIpCheck();
}

void AppController::setCurrentGroupName(const QString& groupName)
{
    setCurrentGroupNameIn(container(), groupName);
}

void AppController::updateSelectedProxy(const QString& groupName, const QString& proxyName)
{
    updateSelectedProxyIn(container(), groupName, proxyName);
}

void setCurrentGroupNameIn(ProviderContainer& c, const QString& groupName)
{
    const std::optional<Profile>& profile = c.currentProfileProvider.value();
    // Naming the group that is already current writes nothing to the profile.
    if (!profile || profile->currentGroupName == groupName)
        return;
    c.updateProfile(profile->id, [groupName](const Profile& p) {
        Profile next = p;
        next.currentGroupName = groupName;
        return next;
    });
}

void updateSelectedProxyIn(ProviderContainer& c, const QString& groupName, const QString& proxyName)
{
    const std::optional<Profile>& profile = c.currentProfileProvider.value();
    if (!profile)
        return;
    // find gives a null pointer when the group has no pick yet; that case goes on to the insert
    // below.
    if (const QString* now = profile->selectedMap.find(groupName); now && *now == proxyName)
        return;
    c.updateProfile(profile->id, [groupName, proxyName](const Profile& p) {
        Profile next = p;
        next.selectedMap.insert(groupName, proxyName);
        return next;
    });
}

void AppController::bumpSortNum()
{
    incrementCounter(container().sortNumProvider);
}

void AppController::addDelayResult(const Delay& delay)
{
    container().delayDataSourceProvider.putDelay(delay);
}

void AppController::updateViewSize(const ViewSize& size)
{
    container().viewSizeProvider.set(size);
}

void AppController::beginLoading(std::optional<LoadingTag> tag)
{
    if (tag)
        container().loadingProvider(*tag).beginLoading();
}

void AppController::finishLoadingAfterMinimum(std::optional<LoadingTag> tag)
{
    if (tag)
        container().loadingProvider(*tag).finishLoadingAfterMinimum();
}

QCoro::Task<QString> AppController::applyProfile(bool force, bool silent)
{
    // The empty text returned here is also the success result, so the caller sees no error and the
    // warning in the log is the sole trace.
    if (!m_coreActions) {
        logWarning(QStringLiteral("[core] applyProfile skipped: no core control registered"));
        co_return QString();
    }
    co_return co_await m_coreActions->applyProfile(force, silent);
}

QCoro::Task<void> AppController::updateRunningStatus(bool running, bool isInit)
{
    if (!m_coreActions) {
        logWarning(QStringLiteral("[core] updateRunningStatus skipped: no core control registered"));
        co_return;
    }
    co_await m_coreActions->updateRunningStatus(running, isInit);
}

QCoro::Task<void> AppController::updateGroups()
{
    // Skipped without a log line, unlike the two calls above.
    if (!m_coreActions)
        co_return;
    co_await m_coreActions->updateGroups();
}

QCoro::Task<bool> AppController::saveCurrentConfig()
{
    if (!m_storedConfig || !m_container)
        co_return false;
    // The task runs up to its first suspension inside the call, so the count is already raised
    // when the caller gets control back and can wait on it.
    m_savesInFlight.update([](int n) { return n + 1; });
    bool saved = false;
    // A failed save is logged and ends as false. Letting the exception out would skip the
    // decrement below, and the waits for zero would not end.
    try {
        saved = co_await m_storedConfig->saveConfigPreference(readConfig());
    } catch (const std::exception& error) {
        logError(QStringLiteral("[config] save failed"), QString::fromUtf8(error.what()));
    }
    m_savesInFlight.update([](int n) { return n - 1; });
    co_return saved;
}

void AppController::scheduleConfigSave()
{
    // The returned task is dropped on purpose: it has started by then and runs to its end without
    // being awaited.
    Debouncer::instance().debounce(FunctionTag::savePreferences, [this] { saveCurrentConfig(); });
}

QCoro::Task<void> AppController::flushConfigSave()
{
    Debouncer& debouncer = Debouncer::instance();
    if (debouncer.isWaiting(FunctionTag::savePreferences)) {
        // Cancelled before saving, or the timer would write the same change a second time.
        debouncer.cancelDebounce(FunctionTag::savePreferences);
        saveCurrentConfig();
    }
    // With one save already running and a pending one started above, the count is 2, and this
    // resumes after both have finished.
    co_await awaitValue(m_savesInFlight, [](int n) { return n == 0; });
}

QCoro::Task<void> AppController::stopSavingConfig()
{
    Debouncer::instance().cancelDebounce(FunctionTag::savePreferences);
    // Cleared before the wait, so that a save asked for meanwhile returns false at once. A save in
    // flight has already made its call through the pointer.
    m_storedConfig = nullptr;
    co_await awaitValue(m_savesInFlight, [](int n) { return n == 0; });
}

} // namespace vantorel
