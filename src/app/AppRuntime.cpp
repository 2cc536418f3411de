/*
 * Builds the app's objects in a fixed order, shows the first view and wires how the run ends.
 * start() launches runStartup(), which awaits bootstrap() (lock, stored data, brand check, state,
 * window, core, root view) and, one event-loop turn later, runs runStartupSteps(), which discovers
 * the host and calls initApp(). An exception out of bootstrap() leads to showInitFailure()
 * instead. The build methods fill members that later ones read, and wireExit() is repeated after
 * them because the exit steps capture raw pointers to whatever exists at that moment. Code resumed
 * after an await tests a QPointer to the runtime before touching members.
 */
#include "app/AppRuntime.h"
#include "pages/main/NetworkDetector.h"

#include "account/AccountLog.h"
#include "account/AccountSession.h"
#include "account/HiddenText.h"
#include "account/HostDiscovery.h"
#include "account/RequestCodec.h"
#include "app/AppHttpProxyFactory.h"
#include "app/BrandFingerprint.h"
#include "app/DesktopWindow.h"
#include "app/ExitSequence.h"
#include "app/GeoDataFiles.h"
#include "app/HeldSecureStore.h"
#include "app/InitFailure.h"
#include "app/LoginItemManager.h"
#include "app/RenderPauseController.h"
#include "app/WindowExtChannel.h"
#include "app/platform/PluginRegistry.h"
#include "app/platform/QtTrayIcon.h"
#include "app/platform/SystemDnsManager.h"
#include "app/platform/SystemProxyManager.h"
#include "app/platform/SystemProxyWatcher.h"
#include "app/platform/TrayController.h"
#include "app/platform/WindowManagerPlugin.h"
#include "app/wiring/AppServices.h"
#include "profiles/AppLinkHandler.h"
#include "common/AppLog.h"
#include "common/AppPaths.h"
#include "common/AppVersion.h"
#include "common/CommandRunner.h"
#include "common/Debouncer.h"
#include "common/Detached.h"
#include "common/DebugLogFile.h"
#include "common/FreedMemory.h"
#include "common/MethodChannel.h"
#include "components/Dialogs.h"
#include "components/MessageQueue.h"
#include "core/CoreConnection.h"
#include "core/CoreLifecycle.h"
#include "core/CoreService.h"
#include "core/DataCodec.h"
#include "core/DataDirAccess.h"
#include "core/MixedPortCheck.h"
#include "pages/panel/home/HostRetryDialog.h"
#include "profiles/LegacyMigration.h"
#include "shell/RootLanguage.h"
#include "l10n/FileFailureTexts.h"
#include "l10n/Localizer.h"
#include "shell/RootView.h"
#include "shell/ShellContext.h"
#include "store/AppController.h"
#include "store/Preferences.h"
#include "store/ProviderContainer.h"
#include "store/SecureStore.h"
#include "store/StoredConfigLoader.h"
#include "store/db/AppDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QOperatingSystemVersion>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QGuiApplication>
#include <QPalette>
#include <QStandardPaths>
#include <QTimer>

#include <exception>
#include <utility>

namespace vantorel {

namespace {

// Loaded by showRootView() when there is no state container; with one, RootView::create() builds
// the view.
const auto kRootView = QStringLiteral("qrc:/qt/qml/Vantorel/FirstView.qml");
const auto kInitFailureView = QStringLiteral("qrc:/qt/qml/Vantorel/InitFailureView.qml");

// Shared by two callers: initApp() for the autoRun setting, and the core lifecycle through its
// startSessionAfterRestart hook.
QCoro::Task<> startSessionAtInit()
{
    QCoro::Task<> starting = AppController::instance().updateRunningStatus(true, true);
    co_await starting;
}

QCoro::Task<> applyProfileForced()
{
    QCoro::Task<QString> applying = AppController::instance().applyProfile(true);
    co_await applying;
}

// Runs at the end of start-up and again whenever the core lifecycle calls its updateGroups hook,
// so the freed memory is handed back after each update that succeeds.
QCoro::Task<> updateGroups()
{
    QCoro::Task<> updating = AppController::instance().updateGroups();
    co_await updating;
    // Start-up's parsing (the stored state, the first configuration) is over.
    returnFreedMemory();
}

// The system proxy and DNS are set through the system's network tools; where
// they are missing (everywhere but macOS, unless stand-ins are on PATH) the
// app leaves the system settings alone.
bool systemNetworkToolsAvailable()
{
#if defined(Q_OS_MACOS)
    return true;
#else
    // Both tools must be found. If one is not, buildSystemNetwork() leaves its three managers
    // null, and the code that uses them tests for that.
    return !QStandardPaths::findExecutable(QStringLiteral("networksetup")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("route")).isEmpty();
#endif
}

QCoro::Task<> restoreDnsAfterCrash(SystemDnsManager* manager)
{
    QCoro::Task<> restoring = manager->restoreAfterCrash();
    co_await restoring;
}

QCoro::Task<> saveForExit()
{
    // An exit can begin before the controller is attached, for instance from the init-failure
    // screen. There is no configuration to flush then, and the step completes without doing
    // anything.
    if (AppController::instance().isAttached()) {
        QCoro::Task<> flushing = AppController::instance().flushConfigSave();
        co_await flushing;
    }
}

QCoro::Task<> clearProxyForExit(SystemProxyWatcher* watcher)
{
    // stopAndClear() reports failure through its result. It becomes an exception here so that the
    // awaiting exit sequence sees a failed step and not a normal return.
    QCoro::Task<bool> clearing = watcher->stopAndClear();
    if (!co_await clearing)
        throw std::runtime_error("the system proxy was not cleared on every service");
}

QCoro::Task<> restoreDnsForExit(SystemDnsManager* manager)
{
    QCoro::Task<> restoring = manager->setSystemDns(true);
    co_await restoring;
}

QCoro::Task<> stopCoreForExit(CoreConnection* connection)
{
    QCoro::Task<> stopping = connection->shutdownCoreConnection();
    co_await stopping;
}

QCoro::Task<> grantAccess(QString folder)
{
#if defined(Q_OS_MACOS)
    QCoro::Task<> granting = DataDirAccess::grantDataDirAccess(std::move(folder));
    co_await granting;
#else
    // The grant is an access-control entry of macOS's chmod; elsewhere the
    // owner's rights already cover the folder.
    debugLogInfo(QStringLiteral("[system] data folder access grant skipped (macOS only): ") + folder);
    // Makes this branch a coroutine too. Without a coroutine keyword the function would have to
    // build and return a task itself.
    co_return;
#endif
}

QCoro::Task<> writeGeoData(QString home)
{
    // grantAccess is passed along as a callback, so the writer decides when access to a folder is
    // granted and stays free of platform checks for it.
    QCoro::Task<> writing = GeoDataFiles::writeGeoDataFiles(std::move(home), grantAccess);
    co_await writing;
}

QCoro::Task<QByteArray> loadCodecKey(DataCodec* codec)
{
    QCoro::Task<QByteArray> loading = codec->loadKey();
    co_return co_await loading;
}

QCoro::Task<> updateTrayNow(TrayController* tray)
{
    QCoro::Task<> updating = tray->updateTray();
    co_await updating;
}

QCoro::Task<> updateAutoLaunch(LoginItemManager* manager, bool enabled)
{
    QCoro::Task<> updating = manager->updateAutoLaunch(enabled);
    co_await updating;
}

// The ending that puts the damaged file and its folder of long values beside
// themselves, never over an earlier copy of either.
QString damagedCopySuffix(const QString& file, const QString& folder)
{
    // One ending has to be free for both names, so that file and folder stay recognisable as a
    // pair. If only the folder already has a ".damaged" copy, the file skips that ending too and
    // both get ".damaged-2", then ".damaged-3" and so on.
    QString suffix = QStringLiteral(".damaged");
    for (int n = 2; QFileInfo::exists(file + suffix) || QFileInfo::exists(folder + suffix); ++n)
        suffix = QStringLiteral(".damaged-") + QString::number(n);
    return suffix;
}

// The stage "loading the language" becomes "while loading the language (start-up)", which stands
// where a stack trace would in the log and on the failure screen.
QString stageTrace(const QString& stage)
{
    return QStringLiteral("while ") + stage + QStringLiteral(" (start-up)");
}

} // namespace

// m_exit is created before the window channel because the channel's listener calls it. The
// managers are still null at this point, so the first wireExit() sets just the steps that can do
// without them; later calls add the rest.
AppRuntime::AppRuntime(AppHost host, AppRuntimeOptions options, QObject* parent)
    : QObject(parent)
    , m_host(host)
    , m_options(std::move(options))
    , m_engine(std::make_unique<QQmlEngine>())
{
    // Objects made asynchronously (a large page, a list's buffered rows) are made between the window's frames.
    if (m_host.window)
        m_engine->setIncubationController(m_host.window->incubationController());
    // An empty option selects the standard home folder. The lock is built on the same path, so a
    // run with another home folder uses another lock.
    m_homeDir = m_options.homeDir.isEmpty() ? AppPaths::instance().getHomeDirPath() : m_options.homeDir;
    m_lock = std::make_unique<InstanceLock>(m_homeDir);
    m_lock->setLaunchArgs(m_options.launchArgs);
    m_exit = std::make_unique<ExitSequence>(ExitSteps{}, nullptr, m_options.exitWatchdog);
    wireExit();
    if (m_host.plugins) {
        // Listening from the first moment: a quit request during start-up is not lost.
        m_windowExt = std::make_unique<WindowExtChannel>(m_host.plugins->messenger());
        m_windowExt->addListener([this] { m_exit->requestExit(); });
        m_loginItems = std::make_unique<LoginItemManager>(m_host.plugins->messenger());
    }
}

AppRuntime::~AppRuntime()
{
    // qApp is null if the application object was destroyed first. The filter is installed at the
    // end of start-up; removing one that was not installed does nothing.
    if (qApp)
        qApp->removeEventFilter(this);
    // The window belongs to the host and may outlive this object, so its signals are cut before
    // the members they use go away.
    if (QQuickWindow* window = m_host.window)
        window->disconnect(this);
    // Goes early, so that a quit request can no longer reach m_exit while the rest is taken down.
    m_windowExt.reset();
    // The root item was created by m_engine and has to go before it. The engine is a member and is
    // destroyed after this body has run.
    delete m_root.data();
    // The sinks are installed in bootstrap(), which runs only once the stage has left created. A
    // runtime that was not started leaves the process-wide sinks as they are.
    if (m_stage != Stage::created) {
        AccountLog::setDiagnosticSink({});
        AccountLog::setAppSink({});
    }
    // The controller is a singleton and may by now be attached to another runtime's container. It
    // is detached just when it still refers to this one, and before that container is destroyed
    // with the members.
    if (AppController::instance().isAttached() && &AppController::instance().container() == m_container.get())
        AppController::instance().detach();
}

void AppRuntime::setStage(Stage stage)
{
    // Stored before the signal, so a receiver that reads the stage sees the new value.
    m_stage = stage;
    Q_EMIT stageChanged(stage);
}

// Quitting is queued and control comes back to the caller, so callers have to return by themselves
// right after this. The exitProcess option, when set, replaces quitting the Qt application.
void AppRuntime::endProcess(int code)
{
    if (m_options.exitProcess) {
        m_options.exitProcess(code);
        return;
    }
    // Queued: a second launch ends before the event loop has even started.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
}

// The returned text is empty when the call was accepted, not when start-up is done; the outcome
// arrives later through stageChanged and startupFinished. A repeated call also returns an empty
// text and starts nothing.
QString AppRuntime::start()
{
    if (!m_host.window)
        return QStringLiteral("no window");
    if (m_stage != Stage::created)
        return {};
    setStage(Stage::starting);
    runDetached(runStartup(), QStringLiteral("start-up"));
    return {};
}

QCoro::Task<> AppRuntime::runStartup()
{
    // The runtime can be destroyed while bootstrap() waits. The pointer is checked before the
    // failure is handled, as that already reads m_startStage.
    QPointer<AppRuntime> self(this);
    QString failure;
    try {
        QCoro::Task<> booting = bootstrap();
        co_await booting;
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
        // An empty failure text means success below, so an exception without a message needs some
        // text or it would pass as a good start.
        if (failure.isEmpty())
            failure = QStringLiteral("unknown error");
    }
    if (!self)
        co_return;
    if (!failure.isEmpty()) {
        const QString trace = stageTrace(m_startStage);
        logError(QStringLiteral("App init failed"), failure, trace);
        showInitFailure(failure, trace);
        co_return;
    }
    // A second launch leaves bootstrap() without an exception but in Stage::secondInstance. It
    // takes this branch, so startupFinished is emitted although no steps follow.
    if (m_stage != Stage::running || !m_options.runStartupSteps) {
        Q_EMIT startupFinished();
        co_return;
    }
    // The steps follow the first view, on the next turn of the event loop.
    QTimer::singleShot(0, this, [this] { runDetached(runStartupSteps(), QStringLiteral("start-up steps")); });
}

// m_startStage is set ahead of each group of steps, and runStartup() puts it into the trace when
// something throws. A new step that can throw needs its own text, or its failure is reported under
// the stage before it.
QCoro::Task<> AppRuntime::bootstrap()
{
    QPointer<AppRuntime> self(this);
    // View-framework errors go to the debug log.
    m_startStage = QStringLiteral("installing the error hooks");
    // Serves until initApp() disconnects it and connects a handler that also passes the warnings
    // to logAppMessage().
    connect(m_engine.get(), &QQmlEngine::warnings, this, [](const QList<QQmlError>& warnings) {
        for (const QQmlError& warning : warnings)
            logError(QStringLiteral("[view] framework error: ") + warning.description(), warning.toString());
    });
    // The account layer's lines (hosts already masked there): its diagnostics
    // to the debug-log file, its in-app lines to the logs page and the file.
    m_startStage = QStringLiteral("installing the account log");
    // Neither sink captures this runtime, so a line logged late by the account layer does not
    // reach a dead object; the destructor still removes both.
    AccountLog::setDiagnosticSink([](AccountLog::Level level, const QString& line) {
        switch (level) {
        case AccountLog::Level::Info:
            debugLogInfo(line);
            break;
        case AccountLog::Level::Warn:
            logWarning(line);
            break;
        case AccountLog::Level::Error:
            logError(line);
            break;
        }
    });
    AccountLog::setAppSink([](const QString& line) {
        debugLogInfo(line);
        logAppMessage(line);
    });
    m_startStage = QStringLiteral("installing the request codec key");
    RequestCodec::setCodecKey(HiddenText::codecKeyText());
    const int osMajor = QOperatingSystemVersion::current().majorVersion();

    // The lock comes before anything writes to the home folder: a second
    // launch must leave the first one's data exactly as it was.
    m_startStage = QStringLiteral("taking the single-instance lock");
    // mkpath() also returns true for a folder that exists already, so false means the folder
    // really cannot be had. The error names the lock file because that is what could not be made
    // in it.
    if (!QDir().mkpath(m_homeDir))
        throw FileError("Cannot create the single instance lock file: " + m_homeDir.toStdString());
    // A lock that cannot be created is a start-up failure and leads to the failure screen. A lock
    // held by another run is a normal outcome: that run is notified and this one ends with exit
    // code 0.
    switch (m_lock->acquireInstanceLock()) {
    case InstanceLockResult::failed:
        throw FileError("Cannot create the single instance lock file: " + m_lock->lockFilePath().toStdString());
    case InstanceLockResult::heldByOther:
        logWarning(QStringLiteral("[window] another instance owns the data directory, exiting"));
        m_lock->notifyRunningInstance();
        // Waits a limited time, so that the warning above reaches the log file before the process
        // ends.
        DebugLogFile::instance().waitForWrites(2000);
        setStage(Stage::secondInstance);
        endProcess(0);
        co_return;
    case InstanceLockResult::acquired:
        break;
    }
    // Watching at once, with nothing awaited since the lock: a later launch's
    // file is never taken for a stale one, and what it hands over waits for the window.
    m_lock->watchActivation([this](const QStringList& args) { onActivation(args); });
    // A proxy of ours that a killed run left set goes first: every later step may fail.
    buildSystemNetwork();
    // Kept in a member until showRootView() has created the view, then released.
    m_rootPreload = RootView::preload(*m_engine);

    m_startStage = QStringLiteral("opening the stored data");
    const QString prefsPath = QDir(m_homeDir).filePath(QStringLiteral("preferences.json"));
    auto preferences = std::make_unique<Preferences>(prefsPath);
    if (!preferences->isReadable()) {
        // The run goes on over defaults that are written nowhere; the user is
        // asked about the damaged file once the view is up.
        m_damagedPreferences = DamagedPreferences { prefsPath, preferences->valuesFolder() };
        // The object for the damaged file is replaced only after its valuesFolder() was read, as
        // checkPreferencesStore() needs that path to move the folder aside.
        preferences = std::make_unique<Preferences>(QString());
    }
    Preferences::resetInstance(std::move(preferences));
    m_preferences = &Preferences::instance();
    m_secureStore = m_options.makeSecureStore ? m_options.makeSecureStore()
                                              : std::make_unique<KeychainSecureStore>(productName());
    // The defaults' secrets (an empty WebDAV password) must not replace those
    // of the damaged settings, which the user may still bring back.
    if (m_damagedPreferences)
        m_secureStore = std::make_unique<HeldSecureStore>(std::move(m_secureStore));
    // Comes after the wrapping above: built earlier, the loader would have been given the store
    // without its HeldSecureStore and could write past it.
    m_storedConfig = std::make_unique<StoredConfigLoader>(*m_preferences, *m_secureStore, m_homeDir);
    m_database = std::make_unique<db::AppDatabase>(db::AppDatabase::databaseFilePath(m_homeDir));

    // Before any state is loaded, so that nothing of another brand is used or written back.
    m_startStage = QStringLiteral("checking the brand fingerprint");
    BrandFingerprint::Inputs brand;
    brand.preferences = m_preferences;
    brand.secureStore = m_secureStore.get();
    brand.database = m_database.get();
    brand.profilesDir = QDir(m_homeDir).filePath(QStringLiteral("profiles"));
    // A fingerprint set in the options wins even if it is an empty text; current() is used when
    // the option is not set at all.
    const QString fingerprint = m_options.brandFingerprint.value_or(BrandFingerprint::current());
    // runStartupStep() logs an exception and returns normally, so a failed brand check does not
    // stop the start. The inputs are captured by value and do not depend on the local variable.
    QCoro::Task<> brandCheck = runStartupStep(QStringLiteral("brand-fingerprint"),
        [brand, fingerprint] { return BrandFingerprint::checkBrandFingerprint(brand, fingerprint); });
    co_await brandCheck;
    if (!self)
        co_return;

    m_startStage = QStringLiteral("loading the stored configuration");
    ProviderContainerInputs inputs;
    inputs.storedConfig = m_storedConfig.get();
    inputs.database = m_database.get();
    inputs.convertLegacyData = legacyDataConverter(l10n::currentFileTexts());
    inputs.osMajorVersion = osMajor;
    // lightness() runs from 0 to 255, so 128 starts the upper half: a window colour of lightness
    // 240 gives light, one of 30 gives dark.
    inputs.brightness
        = QGuiApplication::palette().color(QPalette::Window).lightness() >= 128 ? Brightness::light : Brightness::dark;
    QCoro::Task<std::unique_ptr<ProviderContainer>> building = buildProviderContainer(std::move(inputs));
    // Held in a local until the check below, because assigning m_container after the runtime was
    // destroyed would write into freed memory.
    std::unique_ptr<ProviderContainer> container = co_await building;
    if (!self)
        co_return;
    m_container = std::move(container);

    m_startStage = QStringLiteral("loading the language");
    loadRootViewLanguage(m_container->appSettingProvider.value().locale);

    m_startStage = QStringLiteral("setting up the window");
    // Has to come before buildCore(), which hands the desktop window and the tray to AppServices
    // as plain pointers. Built later, they would reach the services as null.
    buildDesktop();
    if (m_desktopWindow)
        m_desktopWindow->setupWindow(osMajor);
    buildCore();
    installHttpProxy();

    m_startStage = QStringLiteral("starting the root view");
    showRootView();
    // Reached when showRootView() did not throw. runStartup() looks for this stage to decide
    // whether the follow-up steps run.
    setStage(Stage::running);
    // The link this process was started with waits, like every link, for the end of the start-up steps.
    if (const std::optional<QUrl> link = DesktopWindow::pickAppLink(m_options.launchArgs))
        Q_EMIT appLinkReceived(*link);
    // Launches that came in since the lock was taken are handed to the window now, in the order of
    // their arrival; later ones go there directly.
    deliverActivations();
}

void AppRuntime::onActivation(const QStringList& args)
{
    // Both conditions matter: the window object exists before the root view is shown, and a
    // runtime without the window plugin has no window object at all.
    if (!m_activationReady || !m_desktopWindow) {
        m_pendingActivations.append(args);
        return;
    }
    m_desktopWindow->handleActivation(args);
}

void AppRuntime::deliverActivations()
{
    m_activationReady = true;
    // The member is emptied before the loop because onActivation() appends to it again when there
    // is no desktop window. Looping over the member itself would change the list while it is being
    // walked.
    const QList<QStringList> pending = std::exchange(m_pendingActivations, {});
    for (const QStringList& args : pending)
        onActivation(args);
}

// Runs one step whose failure must not end start-up: a std::exception is logged and the task
// completes normally. Name and action are taken by value so that they live in the coroutine frame
// across the await; a reference to the caller's temporary lambda could dangle.
QCoro::Task<> AppRuntime::runStartupStep(QString name, std::function<QCoro::Task<>()> action)
{
    try {
        QCoro::Task<> running = action();
        co_await running;
    } catch (const std::exception& error) {
        logError(QStringLiteral("[E-INIT-02] startup step \"") + name + QStringLiteral("\" failed, continuing"),
            QString::fromUtf8(error.what()));
    }
}

void AppRuntime::buildSystemNetwork()
{
    // Returning here leaves the proxy manager, the DNS manager and the watcher null. wireExit()
    // then sets no steps for them, and AppServices gets null pointers.
    if (!systemNetworkToolsAvailable()) {
        logAppMessage(QStringLiteral("[platform] no network tools found: the system proxy and DNS are left alone"));
        return;
    }
    m_systemProxy = std::make_unique<SystemProxyManager>();
    m_systemDns = std::make_unique<SystemDnsManager>(QDir(m_homeDir).filePath(QStringLiteral("system_dns.json")));
    m_proxyWatcher = std::make_unique<SystemProxyWatcher>(*m_systemProxy);
    // Only the proxy is cleared at this point. DNS servers left by a crashed run are put back
    // later, in initApp().
    m_proxyWatcher->clearLeftover();
    // Repeated here so that an exit during the rest of start-up already clears the proxy and
    // restores the DNS servers.
    wireExit();
}

void AppRuntime::buildDesktop()
{
    QQuickWindow* window = m_host.window;
    auto* windows = m_host.plugins ? m_host.plugins->find<WindowManagerPlugin>(WindowManagerPlugin::key()) : nullptr;
    // Built even without the window plugin, because the tray actions and the root view's
    // resumeRendering service use it as well.
    m_renderPause = std::make_unique<RenderPauseController>(
        RenderPauseController::windowGate(window), [](const QString& line) { logAppMessage(line); });
    if (windows) {
        m_desktopWindow = std::make_unique<DesktopWindow>(*windows, *m_renderPause);
        connect(m_desktopWindow.get(), &DesktopWindow::appLinkReceived, this, &AppRuntime::appLinkReceived);
        connect(m_desktopWindow.get(), &DesktopWindow::appLog, this, [](const QString& line) { logAppMessage(line); });
        // Needs m_desktopWindow and m_renderPause, which it captures as raw pointers, so both are
        // created first.
        wireWindowEvents();
    }
    // May be null where no tray icon can be made. m_tray stays null then, which makes closing the
    // window quit the app and a silent launch show its window.
    m_trayIcon = m_options.makeTrayIcon ? m_options.makeTrayIcon() : createSystemTrayIcon();
    if (m_trayIcon) {
        ProviderContainer* c = m_container.get();
        TrayActions actions;
        // Null when there is no window plugin, hence the test inside the action. The tray can
        // exist without a desktop window.
        DesktopWindow* window = m_desktopWindow.get();
        actions.showMainWindow = [window] {
            if (window)
                window->showMainWindow();
        };
        actions.bringToFront = actions.showMainWindow;
        // Takes the same way out as a quit request from the window channel, so the exit steps run
        // here too.
        actions.exitApp = [this] { m_exit->requestExit(); };
        RenderPauseController* pause = m_renderPause.get();
        actions.resumeAndSchedulePause = [pause] {
            pause->resumeRendering();
            pause->scheduleRenderPause();
        };
        m_tray = std::make_unique<TrayController>(
            *m_trayIcon,
            [c] {
                // Filled from the providers on each call, so the tray controller gets the values
                // of that moment and nothing here has to push changes to it.
                TrayState state;
                const ClashConfig& patch = c->patchClashConfigProvider.value();
                state.mode = patch.mode;
                // Taken from the effective port, the same source installHttpProxy() reads, and not
                // from the configuration patch beside it.
                state.port = c->effectiveMixedPortProvider.value();
                state.autoLaunch = c->appSettingProvider.value().autoLaunch;
                state.systemProxy = c->networkSettingProvider.value().systemProxy;
                state.tunEnable = patch.tun.enable;
                state.isStart = c->isStartProvider.value();
                state.locale = c->appSettingProvider.value().locale;
                state.brightness = c->systemBrightnessProvider.value();
                state.groups = c->groupsProvider.value();
                state.selectedMap = c->selectedMapProvider.value();
                state.showTrayTitle = c->appSettingProvider.value().showTrayTitle;
                return state;
            },
            [c] {
                const auto& traffics = c->trafficsProvider.value();
                // The newest sample is the last one. last() must not be called on an empty list,
                // so before the first sample the tray gets a default Traffic.
                return traffics.isEmpty() ? Traffic{} : traffics.items().last();
            },
            std::move(actions));
    }
    wireExit();
}

void AppRuntime::buildCore()
{
    // Builds from the bottom up: the connection, the service on it, the port check, the lifecycle
    // over both, then the services that refer to all of these. Each constructor is given objects
    // made above it, so the order cannot be changed freely.
    m_dataCodec = std::make_unique<DataCodec>(m_secureStore.get());
    CoreConnection::Options options;
    if (!m_options.coreExecutablePath.isEmpty())
        options.executablePath = m_options.coreExecutablePath;
    if (m_options.coreLimits)
        options.limits = *m_options.coreLimits;
    m_coreConnection = std::make_unique<CoreConnection>(options);
    m_coreService = std::make_unique<CoreService>(*m_coreConnection);
    MixedPortCheck::Options portOptions;
    // The port check gets the same executable path as the connection; with an empty option both
    // keep the default of CoreConnection::Options.
    portOptions.coreExecutablePath = options.executablePath;
    m_portCheck = std::make_unique<MixedPortCheck>(
        m_container->patchClashConfigProvider, m_container->sessionMixedPortProvider, portOptions);

    // The hooks capture this pointer and read the providers when they are called, so the lifecycle
    // sees the state of that moment and not that of start-up.
    ProviderContainer* c = m_container.get();
    DataCodec* codec = m_dataCodec.get();
    CoreLifecycleHooks hooks;
    hooks.isSessionRunning = [c] { return c->isStartProvider.value(); };
    hooks.startSessionAfterRestart = startSessionAtInit;
    hooks.applyProfileForced = applyProfileForced;
    hooks.updateGroups = updateGroups;
    hooks.writeGeoDataFiles = [home = m_homeDir] { return writeGeoData(home); };
    hooks.homeDir = [home = m_homeDir] { return home; };
    hooks.osVersion = [c] { return c->versionProvider.value(); };
    hooks.loadDataCodecKey = [codec] { return loadCodecKey(codec); };
    // The app-wide toast host and dialog stack exist while the root view is mounted.
    hooks.showStartError = [](const QString& text) { showMessage(text); };
    // The dialog is started detached, so the lifecycle does not wait until the user has closed it.
    hooks.showDataDirDialog = [](const QString& text) {
        runDetached(showMessageDialog(text, l10n::Localizer().text(QStringLiteral("tip")), false),
            QStringLiteral("data folder dialog"));
    };
    CoreLifecycle::Options lifecycleOptions;
    if (m_options.lifecycleLimits)
        lifecycleOptions.limits = *m_options.lifecycleLimits;
    m_coreLifecycle = std::make_unique<CoreLifecycle>(
        *m_coreService, *m_portCheck, m_container->coreStatusProvider, std::move(hooks), lifecycleOptions);
    HostDiscovery::Settings discovery = HostDiscovery::buildSettings();
    // An empty list in the options keeps the sources that buildSettings() supplied; a filled one
    // replaces them completely.
    if (!m_options.discoverySources.isEmpty())
        discovery.bootstrapSources = m_options.discoverySources;
    m_hostDiscovery = std::make_unique<HostDiscovery>(std::move(discovery));
    // The references name objects that exist by now. The four pointers may be null: the window
    // without its plugin, the watcher and DNS manager without network tools, the tray without an
    // icon.
    m_services = std::make_unique<AppServices>(AppServicesInputs { *m_container, *m_database, *m_secureStore,
        *m_preferences, *m_coreConnection, *m_coreService, *m_coreLifecycle, *m_dataCodec, m_homeDir,
        options.executablePath, m_desktopWindow.get(), m_proxyWatcher.get(), m_systemDns.get(), m_tray.get(),
        [exit = m_exit.get()] { return exit->handleExit(); } });
    if (!m_options.ipLookupServices.isEmpty())
        m_services->networkDetector().setServices(m_options.ipLookupServices);
    AppServices* services = m_services.get();
    // Has to be connected before bootstrap() emits the link from the launch arguments, otherwise
    // that link would be lost.
    connect(this, &AppRuntime::appLinkReceived, this, [services](const QUrl& link) { services->appLinks().handleAppLink(link); });
    wireExit();
}

// Builds the whole set of steps anew from the managers that exist now and replaces the previous
// set. A manager created or replaced later has no part in the exit until this is called again.
void AppRuntime::wireExit()
{
    ExitSteps steps;
    CoreLifecycle* lifecycle = m_coreLifecycle.get();
    AppServices* services = m_services.get();
    SystemProxyWatcher* proxyWatcher = m_proxyWatcher.get();
    SystemDnsManager* dnsManager = m_systemDns.get();
    steps.stopActivity = [lifecycle, services, proxyWatcher, dnsManager] {
        // No debounced reaction may run during the exit (the save step writes a pending save).
        Debouncer::instance().beginExit();
        // The captured pointers can be null, since the first sets are built before these objects
        // exist; an exit early in start-up skips them.
        if (services)
            services->shutdown();
        if (lifecycle)
            lifecycle->setExiting(true);
        if (proxyWatcher)
            proxyWatcher->stop();
        if (dnsManager)
            dnsManager->beginExit();
        // A tool still running would otherwise finish after the undo steps (or outlive the app).
        CommandRunner::stopAll();
    };
    steps.saveState = saveForExit;
    // Steps without a manager stay empty functions, so there is nothing to undo for something that
    // was not set up.
    if (SystemDnsManager* dns = m_systemDns.get())
        steps.restoreDns = [dns] { return restoreDnsForExit(dns); };
    if (SystemProxyWatcher* proxy = m_proxyWatcher.get())
        steps.clearSystemProxy = [proxy] { return clearProxyForExit(proxy); };
    if (TrayController* tray = m_tray.get())
        steps.removeTray = [tray] { tray->destroy(); };
    if (CoreConnection* connection = m_coreConnection.get())
        steps.stopCore = [connection] { return stopCoreForExit(connection); };
    steps.logExit = [] { logAppMessage(QStringLiteral("exit")); };
    // The last two steps use the runtime itself and go through a guarded pointer, so they do
    // nothing once it is gone.
    QPointer<AppRuntime> self(this);
    steps.closeWindow = [self] {
        if (self && self->m_desktopWindow)
            self->m_desktopWindow->closeForExit();
    };
    steps.exitProcess = [self](int code) {
        // A tool that hung past the watchdog must not outlive the app.
        CommandRunner::stopAll();
        if (self)
            self->endProcess(code);
    };
    // The steps are swapped inside the existing ExitSequence. A new object would break the raw
    // pointers to it held by the services' exit callback and by the quit button of the failure
    // view.
    m_exit->setSteps(std::move(steps));
}

void AppRuntime::wireWindowEvents()
{
    DesktopWindow* window = m_desktopWindow.get();
    RenderPauseController* pause = m_renderPause.get();
    // The handler is a coroutine and a signal cannot await it, so it runs detached.
    connect(window, &DesktopWindow::closeRequested, this, [this] { runDetached(handleWindowClose(), QStringLiteral("window close")); });
    connect(window, &DesktopWindow::focused, this, [pause] {
        logAppMessage(QStringLiteral("focus"));
        pause->resumeRendering();
    });
    connect(window, &DesktopWindow::minimized, this, [pause] {
        // The window can be minimized before the controller is attached; there is no configuration
        // to save then, but rendering is still paused.
        if (AppController::instance().isAttached())
            AppController::instance().scheduleConfigSave();
        logAppMessage(QStringLiteral("minimize"));
        pause->scheduleRenderPause();
    });
    connect(window, &DesktopWindow::restored, this, [pause] {
        logAppMessage(QStringLiteral("restore"));
        pause->resumeRendering();
    });
    connect(window, &DesktopWindow::resized, this, [this](QSize size) {
        if (!m_container)
            return;
        m_container->windowSettingProvider.update([size](const WindowProps& props) {
            // The whole value is copied and two fields are changed, so the other window settings
            // survive a resize.
            WindowProps next = props;
            next.width = size.width();
            next.height = size.height();
            return next;
        });
    });
}

// Decides between ignoring the close, quitting and hiding. With minimizeOnExit set and a tray
// present, the configuration is saved and the window hidden; with minimizeOnExit off, or without a
// tray, the app exits. Both the window's close signal and the root view's own close handler come
// here.
QCoro::Task<> AppRuntime::handleWindowClose()
{
    // A second close while the exit is under way is ignored, so the sequence is not entered again
    // from here.
    if (m_exit->isExiting())
        co_return;
    // Nothing runs behind the init-failure screen: closing it quits, whatever the settings.
    if (m_stage == Stage::initFailed) {
        QCoro::Task<> exiting = m_exit->handleExit();
        co_await exiting;
        co_return;
    }
    // Without state, early in start-up, there are no settings to decide by, and backBlockProvider
    // can hold the window open. In both cases the close has no effect.
    if (!m_container || m_container->backBlockProvider.value())
        co_return;
    // Without a tray nothing would be left on screen to bring the window back.
    if (!m_container->appSettingProvider.value().minimizeOnExit || !m_tray) {
        QCoro::Task<> exiting = m_exit->handleExit();
        co_await exiting;
        co_return;
    }
    QPointer<AppRuntime> self(this);
    if (AppController::instance().isAttached()) {
        // The result is not looked at: the window is hidden even if saving returned false.
        QCoro::Task<bool> saving = AppController::instance().saveCurrentConfig();
        co_await saving;
    }
    if (self && m_desktopWindow)
        m_desktopWindow->hideMainWindow();
}

// Has to follow the creation of m_container, whose raw pointer both functions capture. They are
// evaluated for each network query, so starting or stopping a session changes the route of later
// requests.
void AppRuntime::installHttpProxy()
{
    ProviderContainer* c = m_container.get();
    installAppHttpProxyFactory([c] { return c->isStartProvider.value(); },
        [c] { return static_cast<int>(c->effectiveMixedPortProvider.value()); });
}

void AppRuntime::showRootView()
{
    QQuickItem* item = nullptr;
    if (m_container) {
        // The pages read their state through the controller as soon as they are built.
        AppController& controller = AppController::instance();
        // The root item does not exist yet, so the window's content item serves for now.
        // runStartupSteps() attaches the controller again, to m_root.
        controller.attach(m_host.window->contentItem(), *m_container);
        // Comes before RootView::create(), so that the pages find their services on the engine
        // while they are being built.
        if (m_services)
            m_services->installPageServices(*m_engine, m_hostDiscovery.get());
        ShellServices services;
        services.container = m_container.get();
        services.controller = &controller;
        QPointer<AppRuntime> self(this);
        services.handleWindowClose = [self] {
            if (self)
                runDetached(self->handleWindowClose(), QStringLiteral("window close"));
        };
        RenderPauseController* pause = m_renderPause.get();
        services.resumeRendering = [pause] {
            if (pause)
                pause->resumeRendering();
        };
        // False until runStartupSteps() has reached its end, and also when the runtime is gone.
        services.startupDone = [self] { return self && self->m_startupDone; };
        AccountSession* account = m_services ? &m_services->accountSession() : nullptr;
        // An absent account session, an absent cached configuration and a configuration without a
        // panel type all give an empty text, so the view has one case to handle.
        services.panelType = [account] {
            const std::optional<PanelAppConfig> config = account ? account->loadCachedAppConfig() : std::nullopt;
            return config ? config->panelType.value_or(QString()) : QString();
        };
        item = RootView::create(*m_engine, m_host.window->contentItem(), services);
        m_rootPreload.reset();
        // Thrown inside bootstrap(), so it ends in runStartup()'s handler and the failure screen
        // is shown.
        if (!item)
            throw std::runtime_error("the root view could not be built");
    } else {
        // Without state (a start-up that stopped early) the first view stands in.
        QQmlComponent component(m_engine.get(), QUrl(kRootView));
        QObject* object = component.create();
        // Null both when creation failed and when the root object is not a visual item. In the
        // second case the object exists and has to be deleted; deleting null does nothing.
        item = qobject_cast<QQuickItem*>(object);
        if (!item) {
            delete object;
            throw std::runtime_error(component.errorString().toStdString());
        }
    }
    delete m_root.data();
    m_root = item;
    // Puts the item into the window's scene. The runtime still deletes it itself, through m_root.
    item->setParentItem(m_host.window->contentItem());
    fitRootToWindow();
    // UniqueConnection matters because showInitFailure() makes the same two connections; without
    // it a resize would run the slot twice after a failure that followed this point.
    connect(m_host.window, &QWindow::widthChanged, this, &AppRuntime::fitRootToWindow, Qt::UniqueConnection);
    connect(m_host.window, &QWindow::heightChanged, this, &AppRuntime::fitRootToWindow, Qt::UniqueConnection);
}

void AppRuntime::showInitFailure(const QString& error, const QString& trace)
{
    m_initError = error;
    // m_root is a guarded pointer and turns null with the deletion, so a resize before the new
    // view is set finds nothing to size.
    delete m_root.data();
    QQmlComponent component(m_engine.get(), QUrl(kInitFailureView));
    // Qt 6.4 crashes in createWithInitialProperties on a component that did not load.
    QObject* object = component.isReady() ? component.createWithInitialProperties(
                          {{QStringLiteral("errorText"), error}, {QStringLiteral("stackTrace"), trace}})
                                          : nullptr;
    if (!object)
        qWarning("init failure view: %s", qPrintable(component.errorString()));
    if (auto* item = qobject_cast<QQuickItem*>(object)) {
        m_root = item;
        item->setParentItem(m_host.window->contentItem());
        fitRootToWindow();
        connect(m_host.window, &QWindow::widthChanged, this, &AppRuntime::fitRootToWindow, Qt::UniqueConnection);
        connect(m_host.window, &QWindow::heightChanged, this, &AppRuntime::fitRootToWindow, Qt::UniqueConnection);
        // Index-based lookup keeps this free of string-based connects.
        const QMetaObject* meta = item->metaObject();
        // indexOfSignal() returns -1 for a signal the view does not declare. The button is left
        // unconnected then and the screen still appears.
        const int index = meta->indexOfSignal("copyRequested()");
        if (index >= 0) {
            // Parented to the item, so the relay lives exactly as long as the view whose signal it
            // serves.
            auto* relay = new InitFailureCopy(error, trace, item);
            QMetaObject::connect(item, index, relay, relay->metaObject()->indexOfSlot("copy()"));
        }
        const int quitIndex = meta->indexOfSignal("quitRequested()");
        if (quitIndex >= 0) {
            ExitSequence* exit = m_exit.get();
            QMetaObject::connect(item, quitIndex, exit, exit->metaObject()->indexOfSlot("requestExit()"));
        }
    } else {
        delete object;
        logError(QStringLiteral("[window] init failure view failed: ") + component.errorString());
    }
    // The window exists even when the failure came before its set-up.
    if (!m_desktopWindow && m_host.plugins) {
        if (auto* windows = m_host.plugins->find<WindowManagerPlugin>(WindowManagerPlugin::key())) {
            // DesktopWindow needs a controller to refer to, and a failure before buildDesktop()
            // left none. An empty gate and an empty log are passed, and of the window's signals
            // just the close request is connected, since the others serve a running app.
            if (!m_renderPause)
                m_renderPause = std::make_unique<RenderPauseController>(RenderPauseController::FrameGate{},
                    RenderPauseController::AppLog{});
            m_desktopWindow = std::make_unique<DesktopWindow>(*windows, *m_renderPause);
            connect(m_desktopWindow.get(), &DesktopWindow::closeRequested, this,
                [this] { runDetached(handleWindowClose(), QStringLiteral("window close")); });
        }
    }
    if (m_desktopWindow) {
        // Closing the screen ends the process, which frees the lock for the next start.
        m_desktopWindow->interceptClose();
        m_desktopWindow->showInitFailureWindow();
    }
    // Set before control returns to the event loop, so handleWindowClose() already knows that
    // closing this screen means quitting, even if there is no container to read settings from.
    setStage(Stage::initFailed);
    deliverActivations();
    Q_EMIT startupFinished();
}

void AppRuntime::applyStartupWindowVisibility()
{
    // Called from runStartupSteps() and again from initApp(); m_windowShown lets the first call
    // that finds everything ready decide, and the later one leaves the window as the user has it
    // by then.
    if (m_windowShown || !m_desktopWindow || !AppController::instance().isAttached() || !m_container)
        return;
    m_windowShown = true;
    // A silent launch needs the tray to come back from.
    if (m_container->appSettingProvider.value().silentLaunch && m_tray)
        m_desktopWindow->hideMainWindow();
    else
        m_desktopWindow->showMainWindow();
}

QCoro::Task<> AppRuntime::runStartupSteps()
{
    QPointer<AppRuntime> self(this);
    AppController& controller = AppController::instance();
    if (m_root) {
        // Attached here and not just after discovery, so that the window can appear before host
        // discovery, which may take a while.
        controller.attach(m_root, *m_container);
        controller.setStoredConfig(m_storedConfig.get());
        applyStartupWindowVisibility();
    }
    // The brand check already ran before the state was loaded.
    RequestCodec::setCodecKey(HiddenText::codecKeyText());
    // The host-retry card opens on the root view's overlays; without them a failed discovery is only logged.
    HostDiscovery* retrying = m_hostDiscovery.get();
    m_hostDiscovery->setHostRetryHook(
        [retrying] { showHostRetryDialog([retrying] { return retrying->retryApiHostDiscovery(); }); });
    if (m_options.discoverApiHost) {
        HostDiscovery* discovery = m_hostDiscovery.get();
        // Awaited, so the core and the session start after discovery has finished. A discovery
        // that throws is logged and start-up continues.
        QCoro::Task<> discovering
            = runStartupStep(QStringLiteral("host-discovery"), [discovery] { return discovery->discoverApiHostAtStartup(); });
        co_await discovering;
    }
    // After the exit began nothing new starts: no core, no session.
    if (!self || m_exit->isExiting())
        co_return;
    // m_root is a guarded pointer, and the view can have been destroyed while discovery was
    // awaited. Without it neither the pages nor the dialogs have a place, so the process ends.
    if (!m_root) {
        logError(QStringLiteral("[E-INIT-03] navigator context is null after startup steps, exiting"));
        DebugLogFile::instance().waitForWrites(2000);
        endProcess(0);
        co_return;
    }
    bool attached = true;
    QString failure;
    // Covers attaching the controller, attaching the services and the whole of initApp(); an
    // exception from any of them leads to the dialog below.
    try {
        controller.attach(m_root, *m_container);
        m_services->attachToController();
        QCoro::Task<> initialising = initApp();
        co_await initialising;
    } catch (const std::exception& error) {
        attached = false;
        failure = QString::fromUtf8(error.what());
    }
    if (!self || m_exit->isExiting())
        co_return;
    if (!attached) {
        logError(QStringLiteral("[E-INIT-02] startup step \"attach\" failed"), failure);
        const l10n::Localizer texts;
        runDetached(showMessageDialog(texts.text(QStringLiteral("startupIncomplete")),
                        texts.text(QStringLiteral("tip")), false),
            QStringLiteral("start-up incomplete dialog"));
        // startupFinished is emitted on this way as well, but m_startupDone stays false, so
        // receivers cannot take the signal alone as success.
        Q_EMIT startupFinished();
        co_return;
    }
    controller.setInitialised();
    // From now on the app follows the system's appearance and its own life cycle.
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &AppRuntime::onAppLifecycleChanged);
    // The sizes laid out before now were kept back.
    if (ShellContext* shell = ShellContext::of(m_engine.get())) {
        shell->storeViewSize();
        // Later connectivity reports refresh it; a network that never
        // changes needs it looked up once.
        shell->refreshLocalIp();
    }
    // Whatever was still pending under this tag from start-up is dropped, so it does not run in
    // addition to the group update started next.
    Debouncer::instance().cancelDebounce(FunctionTag::loadedProvider);
    runDetached(updateGroups(), QStringLiteral("update groups"));
    m_services->onStartupFinished();
    // Set before the signal, so a receiver that asks the startupDone service gets true.
    m_startupDone = true;
    Q_EMIT startupFinished();
}

// Brings up what needs a visible app: tray, login item, DNS restore, the question about damaged
// settings, the core, then a session or just the profile. Each await up to the core's
// initialisation is followed by a check that the runtime lives and no exit has begun, so a quit in
// between does not start the core.
QCoro::Task<> AppRuntime::initApp()
{
    QPointer<AppRuntime> self(this);
    // Removes the handler that bootstrap() connected; with both in place a warning would be logged
    // twice.
    disconnect(m_engine.get(), &QQmlEngine::warnings, this, nullptr);
    connect(m_engine.get(), &QQmlEngine::warnings, this, [](const QList<QQmlError>& warnings) {
        for (const QQmlError& warning : warnings) {
            logAppMessage(QStringLiteral("exception: ") + warning.description() + QStringLiteral(" stack: ")
                    + warning.toString(),
                LogLevel::warning);
            logError(QStringLiteral("[view] framework error"), warning.description(), warning.toString());
        }
    });
    debugLogInfo(QStringLiteral("===== app start: Vantorel ====="));
    DebugLogFile::instance().trimDebugLog();
    if (m_tray)
        runDetached(updateTrayNow(m_tray.get()), QStringLiteral("tray"));
    if (m_loginItems) {
        LoginItemManager* items = m_loginItems.get();
        // Brings the registration in line with the stored setting once, without waiting for a
        // change; the listener below covers changes made later.
        runDetached(updateAutoLaunch(items, m_container->appSettingProvider.value().autoLaunch),
            QStringLiteral("auto launch"));
        // While running the registration follows the setting, once per burst of changes.
        m_autoLaunch.emplace(select([](const AppSettingProps& s) { return s.autoLaunch; }, m_container->appSettingProvider));
        m_autoLaunchChanges = m_autoLaunch->listen([this, items](bool, bool enabled) {
            Debouncer::instance().debounce(
                FunctionTag::autoLaunch,
                [items, enabled] { runDetached(updateAutoLaunch(items, enabled), QStringLiteral("auto launch")); },
                Debouncer::kDefaultWindow, this);
        });
    }
    applyStartupWindowVisibility();
    // A list of DNS servers that a crashed run left changed goes back before TUN can start.
    if (SystemDnsManager* dns = m_systemDns.get()) {
        QCoro::Task<> restoring
            = runStartupStep(QStringLiteral("system-dns-restore"), [dns] { return restoreDnsAfterCrash(dns); });
        co_await restoring;
        if (!self || m_exit->isExiting())
            co_return;
    }
    // With damaged settings this ends in handleExit(), and the check after it then keeps the core
    // from starting over default values.
    QCoro::Task<> checking = checkPreferencesStore();
    co_await checking;
    if (!self || m_exit->isExiting())
        co_return;
    // The core has to be started, with its port checked, before initCore() can set it up.
    QCoro::Task<> starting = m_coreLifecycle->startCoreWithPortCheck();
    co_await starting;
    if (!self || m_exit->isExiting())
        co_return;
    QCoro::Task<> initialising = m_coreLifecycle->initCore();
    co_await initialising;
    if (!self || m_exit->isExiting())
        co_return;
    m_services->startProfilePassOnceConnected();
    // With autoRun on, a session is started; with it off, the profile is applied to the core and
    // no session begins.
    if (m_container->appSettingProvider.value().autoRun) {
        QCoro::Task<> session = startSessionAtInit();
        co_await session;
    } else {
        QCoro::Task<> applying = applyProfileForced();
        co_await applying;
    }
    if (!self)
        co_return;
    // Set last, once the core is set up and the session or profile step has returned, so listeners
    // of initProvider do not act on a half-built state.
    m_container->initProvider.set(true);
}

QCoro::Task<> AppRuntime::checkPreferencesStore()
{
    if (!m_damagedPreferences)
        co_return;
    QPointer<AppRuntime> self(this);
    const l10n::Localizer texts;
    QCoro::Task<std::optional<bool>> asking
        = showMessageDialog(texts.text(QStringLiteral("cacheCorrupt")), texts.text(QStringLiteral("tip")));
    // The answer is empty when the dialog closed without a choice, which counts as no.
    const std::optional<bool> answer = co_await asking;
    if (!self)
        co_return;
    if (answer.value_or(false)) {
        // Kept beside them, not deleted: the next start begins afresh. The
        // folder goes first and the file only with it, else a fresh start would
        // take the long values for leftovers and remove them.
        const QString file = m_damagedPreferences->file;
        const QString folder = m_damagedPreferences->valuesFolder;
        const QString suffix = damagedCopySuffix(file, folder);
        const bool hasFolder = QFileInfo(folder).isDir();
        if (hasFolder && !QDir().rename(folder, folder + suffix)) {
            logError(QStringLiteral("[config] damaged preferences not moved aside: ") + folder);
        } else if (!QFile::rename(file, file + suffix)) {
            // Undoes the first rename, so that file and folder stay together under their old names
            // and the next start finds them as they were.
            if (hasFolder)
                QDir().rename(folder + suffix, folder);
            logError(QStringLiteral("[config] damaged preferences not moved aside: ") + file);
        } else {
            logWarning(QStringLiteral("[config] damaged preferences moved to ") + file + suffix);
        }
    }
    // The run ends whatever the answer was, and also when moving failed. After a no the files are
    // untouched, so the next start asks again while they stay unreadable.
    QCoro::Task<> exiting = m_exit->handleExit();
    co_await exiting;
}

// Resumes rendering and tells the services when the app becomes active; the other states are just
// logged. Rendering is paused from the window's minimize signal and the tray, not from here.
void AppRuntime::onAppLifecycleChanged(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive:
        logAppMessage(QStringLiteral("resumed"));
        if (m_renderPause)
            m_renderPause->resumeRendering();
        if (m_services)
            m_services->onAppResumed();
        break;
    case Qt::ApplicationInactive:
        logAppMessage(QStringLiteral("inactive"));
        break;
    case Qt::ApplicationHidden:
        logAppMessage(QStringLiteral("hidden"));
        break;
    case Qt::ApplicationSuspended:
        logAppMessage(QStringLiteral("paused"));
        break;
    }
}

// A filter on the application object receives the events of the other objects in its thread too,
// so the test on watched keeps one palette change from being handled once per object.
bool AppRuntime::eventFilter(QObject* watched, QEvent* event)
{
    // The palette follows the system's light and dark appearance.
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange && m_services)
        m_services->onSystemBrightnessChanged();
    // The event is passed on and not consumed, so the application still updates its own palette.
    return QObject::eventFilter(watched, event);
}

void AppRuntime::fitRootToWindow()
{
    // Width and height changes arrive as separate signals, so one resize can come here twice.
    // Taking the full size each time makes the repeat harmless, and m_root is null while one view
    // replaces another.
    if (m_root && m_host.window)
        m_root->setSize(m_host.window->size());
}

} // namespace vantorel
