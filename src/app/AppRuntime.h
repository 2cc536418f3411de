#pragma once

#include "app/InstanceLock.h"
#include "core/CoreConnection.h"
#include "core/CoreLifecycle.h"
#include "pages/main/IpLookup.h"
#include "store/state/Selector.h"
#include "store/state/Subscription.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QQmlComponent;
class QQmlEngine;
class QQuickWindow;

namespace vantorel {

class AppServices;
class CoreConnection;
class CoreLifecycle;
class CoreService;
class DataCodec;
class DesktopWindow;
class ExitSequence;
class HostDiscovery;
class LoginItemManager;
class MixedPortCheck;
class PluginRegistry;
class Preferences;
class ProviderContainer;
class RenderPauseController;
class SecureStore;
class StoredConfigLoader;
class SystemDnsManager;
class SystemProxyManager;
class SystemProxyWatcher;
class TrayController;
class TrayIcon;
class WindowExtChannel;
struct ToolPaths;

namespace db {
class AppDatabase;
}

// What the host program hands the app: the window and the plug-ins it registered.
struct AppHost {
    QQuickWindow* window = nullptr;
    PluginRegistry* plugins = nullptr;
};

// What differs between the program and a test of start-up.
struct AppRuntimeOptions {
    QStringList launchArgs;
    // Empty: the platform's home folder (AppPaths).
    QString homeDir;
    // Default: the platform keychain.
    std::function<std::unique_ptr<SecureStore>()> makeSecureStore;
    // Default: the platform's tray, none where it has no tray.
    std::function<std::unique_ptr<TrayIcon>()> makeTrayIcon;
    // Ends the process (default: leaves the event loop with the code).
    std::function<void(int code)> exitProcess;
    // The steps after the first view: host discovery, core start, ...
    bool runStartupSteps = true;
    bool discoverApiHost = true;
    // Where host discovery reads its candidate lists (default: the build's sources).
    QStringList discoverySources;
    // The public-IP lookup services (default: the public ones).
    QList<IpLookupService> ipLookupServices;
    // Default: QlxCore beside the program.
    QString coreExecutablePath;
    // Tests shorten the core's waits and the recovery's limits.
    std::optional<CoreLimits> coreLimits;
    std::optional<CoreLifecycleLimits> lifecycleLimits;
    std::chrono::milliseconds exitWatchdog{8000};
    // Default: this build's.
    std::optional<QString> brandFingerprint;
};

// The app's composition root: builds every service in start-up order, wires
// them, runs the steps after the first view and owns them until exit.
class AppRuntime final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppRuntime)
public:
    enum class Stage { created, starting, running, initFailed, secondInstance };
    Q_ENUM(Stage)

    explicit AppRuntime(AppHost host, AppRuntimeOptions options = {}, QObject* parent = nullptr);
    ~AppRuntime() override;

    // Starts the start-up; a failure shows the init-failure screen. Answers an
    // error text only when there is no window to show anything in.
    QString start();

    Stage stage() const { return m_stage; }
    bool isStartupDone() const { return m_startupDone; }
    // The error shown on the init-failure screen.
    const QString& initError() const { return m_initError; }

    QQmlEngine* engine() const { return m_engine.get(); }
    QQuickItem* rootItem() const { return m_root; }
    ProviderContainer* container() const { return m_container.get(); }
    ExitSequence& exitSequence() const { return *m_exit; }
    InstanceLock& instanceLock() const { return *m_lock; }
    DesktopWindow* desktopWindow() const { return m_desktopWindow.get(); }
    CoreConnection* coreConnection() const { return m_coreConnection.get(); }
    CoreLifecycle* coreLifecycle() const { return m_coreLifecycle.get(); }
    // The wired services; null before the core objects exist.
    AppServices* services() const { return m_services.get(); }
    const QString& homeDir() const { return m_homeDir; }

    // The window's close request: hide or quit, by minimise-on-exit.
    QCoro::Task<> handleWindowClose();

Q_SIGNALS:
    void stageChanged(vantorel::AppRuntime::Stage stage);
    // The steps after the first view have finished (or stopped).
    void startupFinished();
    // Another launch's profile link.
    void appLinkReceived(const QUrl& link);

private:
    QCoro::Task<> runStartup();
    QCoro::Task<> bootstrap();
    QCoro::Task<> runStartupSteps();
    QCoro::Task<> initApp();
    // A preferences file that could not be read: cacheCorrupt, then the exit.
    QCoro::Task<> checkPreferencesStore();
    QCoro::Task<> runStartupStep(QString name, std::function<QCoro::Task<>()> action);
    void buildCore();
    void buildSystemNetwork();
    void buildDesktop();
    void wireExit();
    void wireWindowEvents();
    void installHttpProxy();
    void applyStartupWindowVisibility();
    // Another launch's arguments: kept until the window and the app's links are ready.
    void onActivation(const QStringList& args);
    void deliverActivations();
    void showRootView();
    void showInitFailure(const QString& error, const QString& trace);
    void setStage(Stage stage);
    void endProcess(int code);
    void fitRootToWindow();
    void onAppLifecycleChanged(Qt::ApplicationState state);
    bool eventFilter(QObject* watched, QEvent* event) override;

    AppHost m_host;
    AppRuntimeOptions m_options;
    QString m_homeDir;
    Stage m_stage = Stage::created;
    QString m_startStage;
    QString m_initError;
    bool m_windowShown = false;
    bool m_startupDone = false;
    bool m_activationReady = false;
    QList<QStringList> m_pendingActivations;

    std::unique_ptr<QQmlEngine> m_engine;
    // The root view compiling while the stored state loads (see RootView::preload).
    std::unique_ptr<QQmlComponent> m_rootPreload;
    QPointer<QQuickItem> m_root;
    std::unique_ptr<WindowExtChannel> m_windowExt;
    std::unique_ptr<ExitSequence> m_exit;
    std::unique_ptr<InstanceLock> m_lock;
    std::unique_ptr<RenderPauseController> m_renderPause;
    std::unique_ptr<DesktopWindow> m_desktopWindow;
    std::unique_ptr<LoginItemManager> m_loginItems;

    std::unique_ptr<SecureStore> m_secureStore;
    Preferences* m_preferences = nullptr;
    // The preferences file that could not be read at start.
    // The preferences file that could not be read and its folder of long values.
    struct DamagedPreferences {
        QString file;
        QString valuesFolder;
    };
    std::optional<DamagedPreferences> m_damagedPreferences;
    std::unique_ptr<StoredConfigLoader> m_storedConfig;
    std::unique_ptr<db::AppDatabase> m_database;
    std::unique_ptr<ProviderContainer> m_container;

    std::unique_ptr<DataCodec> m_dataCodec;
    std::unique_ptr<CoreConnection> m_coreConnection;
    std::unique_ptr<CoreService> m_coreService;
    std::unique_ptr<MixedPortCheck> m_portCheck;
    std::unique_ptr<CoreLifecycle> m_coreLifecycle;
    std::unique_ptr<HostDiscovery> m_hostDiscovery;

    std::unique_ptr<SystemProxyManager> m_systemProxy;
    std::unique_ptr<SystemDnsManager> m_systemDns;
    // Every set and clear of the system proxy, in order.
    std::unique_ptr<SystemProxyWatcher> m_proxyWatcher;
    std::unique_ptr<TrayIcon> m_trayIcon;
    std::unique_ptr<TrayController> m_tray;
    // The launch-at-login setting while running; it reads the container.
    std::optional<Selector<bool>> m_autoLaunch;
    Subscription m_autoLaunchChanges;
    // Last: it holds pointers to everything above.
    std::unique_ptr<AppServices> m_services;
};

} // namespace vantorel
