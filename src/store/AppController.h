#pragma once

// The app-wide controller: everything outside the views (core events, tray,
// hot keys, timers, start-up and exit) reads and changes state through it.
// Used on the user-interface thread only, and only after attach.

#include "model/protocol/Delay.h"
#include "store/ProviderContainer.h"
#include "store/state/StateProvider.h"

#include <QCoroTask>
#include <QPointer>

#include <optional>

namespace vantorel {

class CoreActions;
class StoredConfigLoader;

class AppController final {
public:
    AppController() = default;
    ~AppController() { detach(); }
    AppController(const AppController&) = delete;
    AppController& operator=(const AppController&) = delete;

    // The app's instance, made on first use.
    static AppController& instance();

    // Binds the controller to the root view's context and the container; a
    // second call keeps the first binding.
    void attach(QObject* rootContext, ProviderContainer& container);
    bool isAttached() const { return m_container != nullptr; }
    // When the state it was bound to goes away (the end of a run); also
    // removes the log sink it installed.
    void detach();
    QObject* rootContext() const { return m_rootContext; }
    ProviderContainer& container() const;

    // Set once the app's initialisation has finished; installs the in-app
    // log's sink.
    void setInitialised();
    bool isInitialised() const { return m_initialised; }
    // The shell's own flags.
    bool windowShownOnce = false;
    bool dataDirFailureReported = false;

    // The upper layers' parts, registered at start-up.
    void registerCoreActions(CoreActions* actions) { m_coreActions = actions; }
    CoreActions* coreActions() const { return m_coreActions; }
    void setStoredConfig(StoredConfigLoader* storedConfig) { m_storedConfig = storedConfig; }

    // Reads.
    Config readConfig() const;
    bool readIsStart() const;
    QList<Group> readGroups() const;
    std::optional<Profile> readCurrentProfile() const;
    qint64 readMixedPort() const;

    // Runtime state operations.
    void triggerIpCheck();
    // The outbound mode: stored, "GLOBAL" made the profile's current group in
    // global mode, then a public-IP check.
    void changeMode(Mode mode);
    // The current profile's current group, unless it already is that one.
    void setCurrentGroupName(const QString& groupName);
    // Records the proxy picked for the group in the current profile (its row
    // too); the core is not told. Nothing without a current profile.
    void updateSelectedProxy(const QString& groupName, const QString& proxyName);
    void bumpSortNum();
    void addDelayResult(const Delay& delay);
    void updateViewSize(const ViewSize& size);
    // Nothing without a tag.
    void beginLoading(std::optional<LoadingTag> tag);
    void finishLoadingAfterMinimum(std::optional<LoadingTag> tag);

    // Core control, through the registered CoreActions (logged and skipped without).
    QCoro::Task<QString> applyProfile(bool force = false, bool silent = false);
    QCoro::Task<void> updateRunningStatus(bool running, bool isInit = false);
    QCoro::Task<void> updateGroups();

    // Saving the configuration: saveCurrentConfig at once; scheduleConfigSave
    // through the Debouncer (savePreferences, 600 ms after the last call);
    // flushConfigSave runs a pending save now and waits for every save in
    // flight, so the exit sequence loses no change.
    QCoro::Task<bool> saveCurrentConfig();
    void scheduleConfigSave();
    QCoro::Task<void> flushConfigSave();
    // Drops a pending save, makes every later save do nothing and waits for
    // the saves in flight: the preferences are written no more.
    QCoro::Task<void> stopSavingConfig();

private:
    QPointer<QObject> m_rootContext;
    ProviderContainer* m_container = nullptr;
    bool m_initialised = false;
    CoreActions* m_coreActions = nullptr;
    StoredConfigLoader* m_storedConfig = nullptr;
    StateProvider<int> m_savesInFlight {QStringLiteral("savesInFlight"), 0};
};

// The two profile writes of the controller on a container of its own (the
// pages' view models are given theirs).
void setCurrentGroupNameIn(ProviderContainer& container, const QString& groupName);
void updateSelectedProxyIn(ProviderContainer& container, const QString& groupName, const QString& proxyName);

// incrementCounter of the integer counter notifiers.
inline void incrementCounter(StateProvider<qint64>& counter)
{
    counter.updateState([](qint64 value) { return value + 1; });
}

} // namespace vantorel
