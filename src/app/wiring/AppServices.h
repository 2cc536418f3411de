#pragma once

// Everything the running app needs between the core link and the views: the
// setup pipeline and proxy session behind the app controller's core actions,
// the core's events and configuration pushes, the app-level listeners, the
// profiles, the account and the long-lived platform watchers. Built by the
// composition root once the state and the core link exist.

#include "model/state/ProxyState.h"
#include "store/state/Selector.h"
#include "store/state/Subscription.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QQmlEngine;

namespace vantorel {

class AccountApi;
struct AppDataClearing;
class AccountHttpClient;
class AccountSession;
class AppLinkHandler;
class AppPaths;
class AppStateListener;
class ConfigUpdateQueue;
class CoreConnection;
class CoreControl;
class CoreEventDispatcher;
class CoreEventHandlers;
class CoreFeed;
class CoreLifecycle;
class CoreProfileCore;
class CoreService;
class CoreStateListener;
class DataCodec;
class DesktopWindow;
class HostDiscovery;
class HotKeyPlatform;
class HotKeyWatcher;
class LandingConfig;
class ListenerSelectors;
class MemoryMonitor;
class NetworkDetector;
class ExternalProviders;
class PruneCache;
class Preferences;
class ProfileAutoUpdater;
class ProfileFetcher;
class ProfileFiles;
class ProfileOperations;
class ProviderContainer;
class ProxySession;
class DelayTester;
class QuickActions;
class SecureStore;
class SessionSignOut;
class SetupPipeline;
class ShellBridge;
class StateProfilesHost;
class SubscriptionDownloader;
class SubscriptionSync;
class SystemDnsManager;
class SystemProxyWatcher;
class TrayController;
class TrayStateListener;
class TunAuthorization;
class ViewSelectors;
class BackupService;
class StoredConfigLoader;

namespace db {
class AppDatabase;
}

struct AppServicesInputs {
    ProviderContainer& container;
    db::AppDatabase& database;
    SecureStore& secureStore;
    Preferences& preferences;
    CoreConnection& connection;
    CoreService& service;
    CoreLifecycle& lifecycle;
    DataCodec& codec;
    QString homeDir;
    QString coreExecutablePath;
    // Missing where the platform has none.
    DesktopWindow* window = nullptr;
    // Every set and clear of the system proxy goes through it.
    SystemProxyWatcher* proxyWatcher = nullptr;
    SystemDnsManager* systemDns = nullptr;
    TrayController* tray = nullptr;
    // The exit sequence (Clear Data ends in it).
    std::function<QCoro::Task<>()> exitApp;
};

class AppServices final {
public:
    explicit AppServices(AppServicesInputs inputs);
    ~AppServices();
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    // After the controller is attached: the controller's core actions, the
    // listeners and the watchers.
    void attachToController();
    // After the core's first start and initialisation: the start-up profile
    // refresh pass, now or the first time the core is connected.
    void startProfilePassOnceConnected();
    // At the end of the start-up steps: the profile schedule, then the
    // account sync a little later.
    void onStartupFinished();
    // At exit: no further timed work.
    void shutdown();
    // The platform's light or dark appearance changed.
    void onSystemBrightnessChanged();
    // The app came back to the foreground: after the next frame the idle IP
    // retry and the account's background sync (which keeps its own spacing).
    void onAppResumed();

    SetupPipeline& setupPipeline() const { return *m_pipeline; }
    ProxySession& proxySession() const { return *m_session; }
    ProfileOperations& profileOperations() const { return *m_operations; }
    ProfileFiles& profileFiles() const { return *m_files; }
    ProfileAutoUpdater& profileAutoUpdater() const { return *m_autoUpdater; }
    QuickActions* quickActions() const { return m_quickActions.get(); }
    SubscriptionSync& subscriptionSync() const { return *m_subscriptionSync; }
    SessionSignOut& sessionSignOut() const { return *m_signOut; }
    AccountSession& accountSession() const { return *m_accountSession; }
    ShellBridge& shell() const { return *m_shell; }
    ConfigUpdateQueue& configUpdates() const { return *m_configUpdates; }
    NetworkDetector& networkDetector() const { return *m_networkDetector; }
    MemoryMonitor& memoryMonitor() const { return *m_memory; }
    ExternalProviders& externalProviders() const { return *m_externalProviders; }
    PruneCache& pruneCache() const { return *m_pruneCache; }
    // Install links: kept until the start-up steps end, then confirmed one by one.
    AppLinkHandler& appLinks() const { return *m_appLinks; }

    // Before the root view is built: the services of the pages it shows, and
    // which page each navigation label shows. The discovery serves the sign-in pages.
    void installPageServices(QQmlEngine& engine, HostDiscovery* discovery = nullptr);
    ViewSelectors* viewSelectors() const { return m_views.get(); }

private:
    AppDataClearing dataClearing();
    void buildProfiles();
    void buildCoreSide();
    void buildAccount();
    void buildPages();

    AppServicesInputs m_in;
    std::unique_ptr<AppPaths> m_paths;
    std::unique_ptr<QNetworkAccessManager> m_network;

    std::unique_ptr<LandingConfig> m_landing;
    std::unique_ptr<TunAuthorization> m_tun;

    std::unique_ptr<StateProfilesHost> m_profilesHost;
    std::unique_ptr<CoreProfileCore> m_profileCore;
    std::unique_ptr<ProfileFiles> m_files;
    std::unique_ptr<SubscriptionDownloader> m_downloader;
    std::unique_ptr<ProfileFetcher> m_fetcher;
    std::unique_ptr<ProfileOperations> m_operations;
    std::unique_ptr<ProfileAutoUpdater> m_autoUpdater;
    std::unique_ptr<AppLinkHandler> m_appLinks;

    std::unique_ptr<SetupPipeline> m_pipeline;
    std::unique_ptr<ProxySession> m_session;
    std::unique_ptr<CoreControl> m_coreControl;
    std::unique_ptr<CoreEventDispatcher> m_dispatcher;
    std::unique_ptr<CoreEventHandlers> m_eventHandlers;
    std::unique_ptr<ConfigUpdateQueue> m_configUpdates;
    std::unique_ptr<CoreFeed> m_coreFeed;
    std::unique_ptr<ShellBridge> m_shell;

    std::unique_ptr<ViewSelectors> m_views;
    std::unique_ptr<ListenerSelectors> m_listenerSelectors;
    std::unique_ptr<AppStateListener> m_appListener;
    std::unique_ptr<CoreStateListener> m_coreListener;
    std::unique_ptr<TrayStateListener> m_trayListener;
    std::unique_ptr<QuickActions> m_quickActions;
    std::optional<Selector<ProxyState>> m_proxyState;
    std::unique_ptr<HotKeyPlatform> m_hotKeyPlatform;
    std::unique_ptr<HotKeyWatcher> m_hotKeys;

    std::unique_ptr<AccountHttpClient> m_accountClient;
    std::unique_ptr<AccountApi> m_accountApi;
    std::unique_ptr<AccountSession> m_accountSession;
    std::unique_ptr<SubscriptionSync> m_subscriptionSync;
    std::unique_ptr<SessionSignOut> m_signOut;

    std::unique_ptr<NetworkDetector> m_networkDetector;
    std::unique_ptr<MemoryMonitor> m_memory;
    std::unique_ptr<ExternalProviders> m_externalProviders;
    std::unique_ptr<PruneCache> m_pruneCache;
    std::unique_ptr<StoredConfigLoader> m_backupConfig;
    std::unique_ptr<BackupService> m_backup;
    std::unique_ptr<DelayTester> m_panelDelays;

    // The engine of the pages, whose profiles services confirm install links.
    QPointer<QQmlEngine> m_pageEngine;
    Subscription m_firstConnection;
    bool m_profilePassStarted = false;
    bool m_shutDown = false;
};

} // namespace vantorel
