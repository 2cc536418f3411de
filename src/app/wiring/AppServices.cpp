/*
 * Builds the app's services in dependency order and connects them, largely through function hooks
 * that read the state or call a neighbour when they are invoked. The constructor makes the shared
 * helpers first and then the profile, core, account and page groups, where later groups use
 * members filled by earlier ones. Afterwards the finished objects are handed to the QML engine and
 * to the app controller. Work that is delayed at start-up or on resume tests the flag set by
 * shutdown(), which the destructor calls as well.
 */
#include "app/wiring/AppServices.h"

#include "account/AccountApi.h"
#include "account/AccountHttpClient.h"
#include "account/AccountSession.h"
#include "account/HostDiscovery.h"
#include "account/ApiHelper.h"
#include "account/SessionSignOut.h"
#include "account/SubscriptionSync.h"
#include "app/AppDataClearing.h"
#include "app/DesktopWindow.h"
#include "app/FileSaver.h"
#include "app/LinkOpener.h"
#include "app/platform/HotKeyPlatform.h"
#include "app/platform/HotKeyWatcher.h"
#include "app/platform/KeyScanCodes.h"
#include "app/platform/StateSource.h"
#include "app/platform/SystemProxyWatcher.h"
#include "app/wiring/CoreFeed.h"
#include "app/wiring/ShellBridge.h"
#include "common/AppLog.h"
#include "common/AppPaths.h"
#include "common/DebugLogFile.h"
#include "common/FreedMemory.h"
#include "common/Detached.h"
#include "common/Debouncer.h"
#include "common/Formatting.h"
#include "core/ConfigUpdateQueue.h"
#include "core/CoreConnection.h"
#include "core/CoreControl.h"
#include "core/CoreEventDispatcher.h"
#include "core/CoreEventHandlers.h"
#include "core/CoreLifecycle.h"
#include "core/CoreService.h"
#include "core/DataCodec.h"
#include "core/LandingConfig.h"
#include "core/ProxySession.h"
#include "core/SetupPipeline.h"
#include "core/TunAuthorization.h"
#include "l10n/Localizer.h"
#include "components/Dialogs.h"
#include "components/MessageQueue.h"
#include "pages/main/MemoryMonitor.h"
#include "pages/main/MainPagesInstaller.h"
#include "pages/main/NetworkDetector.h"
#include "pages/main/proxies/DelayTester.h"
#include "components/ItemsConfirmDialogModel.h"
#include "pages/panel/PanelPagesInstaller.h"
#include "pages/profiles/ProfileRoads.h"
#include "pages/profiles/ProfilesPageServices.h"
#include "pages/profiles/ProfilesPagesInstaller.h"
#include "pages/settings/SettingsPagesInstaller.h"
#include "profiles/BackupService.h"
#include "profiles/CoreProfileCore.h"
#include "profiles/AppLinkHandler.h"
#include "profiles/ExternalProviders.h"
#include "profiles/PruneCache.h"
#include "profiles/ProfileAutoUpdater.h"
#include "profiles/ProfileFetcher.h"
#include "profiles/ProfileFiles.h"
#include "profiles/ProfileOperations.h"
#include "profiles/StateProfilesHost.h"
#include "profiles/SubscriptionDownloader.h"
#include "store/AppController.h"
#include "store/Preferences.h"
#include "store/ProviderContainer.h"
#include "store/StoredConfigLoader.h"
#include "store/SecureStore.h"
#include "store/db/AppDatabase.h"
#include "store/listeners/AppStateListener.h"
#include "store/listeners/CoreStateListener.h"
#include "store/listeners/ListenerSelectors.h"
#include "store/listeners/QuickActions.h"
#include "store/listeners/TrayStateListener.h"
#include "store/selectors/CoreFacingState.h"
#include "store/view/ViewSelectors.h"

#include <QCoroFuture>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QQmlEngine>
#include <QTimer>

#include <chrono>

namespace vantorel {

namespace {

// The account sync waits this long after the start-up steps.
constexpr std::chrono::seconds kStartupSyncDelay { 3 };

// Detaches the container before the close starts, so the state lets go of the database first; the
// task ends when the close has finished. As a plain function it keeps both pointers in the
// coroutine frame, whereas a lambda's captures would live only as long as the lambda.
QCoro::Task<> closeDatabaseOf(ProviderContainer* container, db::AppDatabase* database)
{
    container->detachDatabase();
    QFuture<void> closing = database->close();
    co_await closing;
}

// Stores a profile only if the fetcher really downloaded one. The caller then gets what putProfile
// returned instead of the raw download, and no value if there was nothing to fetch.
QCoro::Task<std::optional<Profile>> downloadIfMissing(ProfileFetcher* fetcher, ProfileOperations* operations, Profile profile)
{
    QCoro::Task<std::optional<Profile>> downloading = fetcher->downloadProfileIfMissing(std::move(profile));
    std::optional<Profile> downloaded = co_await downloading;
    if (downloaded)
        downloaded = operations->putProfile(*downloaded);
    co_return downloaded;
}

// After a successful setup: the groups of the new configuration, the
// providers it brought, then the landing proxy in global mode (which needs
// the new groups).
QCoro::Task<> afterSetupWith(CoreService* service, ProviderContainer* container, ProxySession* session)
{
    // Tested once the groups are updated, because the session may be destroyed during that wait;
    // the providers are then not requested.
    QPointer<ProxySession> alive(session);
    QCoro::Task<> updating = session->updateGroups();
    co_await updating;
    if (!alive)
        co_return;
    QCoro::Task<QList<ExternalProvider>> loading = service->getExternalProviders();
    QList<ExternalProvider> providers = co_await loading;
    container->providersProvider.set(std::move(providers));
    session->switchGlobalToLanding();
}

QCoro::Task<> startupSync(SubscriptionSync* sync)
{
    QCoro::Task<> syncing = sync->runStartupSync();
    co_await syncing;
    // The last of start-up: the account's answer (the whole subscription) is decoded and stored.
    returnFreedMemory();
}

// Turns a failed reading into no value, so the memory monitor needs no error handling for it. The
// await has to stay inside the try block, since handing the task on would let its exception pass
// by the handler.
QCoro::Task<std::optional<qint64>> coreMemoryOf(CoreService* service)
{
    try {
        QCoro::Task<qint64> reading = service->getMemory();
        co_return co_await reading;
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

// The profile host, the settings pages and the profile pages all use this function, so their
// requests share one debounce tag.
void scheduleApply()
{
    // Silent (no loading indicator), with the setup-state check.
    Debouncer::instance().debounce(FunctionTag::applyProfile,
        [] { runDetached(AppController::instance().applyProfile(false, true), QStringLiteral("apply profile")); });
}

// The app-wide toast host; the queue writes the text to the in-app log.
void toast(const QString& text)
{
    showMessage(text);
}

} // namespace

AppServices::AppServices(AppServicesInputs inputs)
    : m_in(std::move(inputs))
{
    const AppPaths& app = AppPaths::instance();
    // The home folder comes from the inputs, while the temporary and downloads folders are those
    // of the app-wide paths. Services built here should take m_paths, or they could work in
    // another home folder.
    m_paths = std::make_unique<AppPaths>(m_in.homeDir, app.getTemporaryDirPath(), app.getDownloadsDirPath());
    m_network = std::make_unique<QNetworkAccessManager>();
    m_landing = std::make_unique<LandingConfig>(m_in.secureStore);
    // Not awaited, so the constructor goes on before the landing config is loaded. The hooks below
    // ask m_landing when they are called and so see the loaded values later.
    runDetached(m_landing->loadLandingConfig(), QStringLiteral("landing config"));

    ProviderContainer* c = &m_in.container;
    CoreLifecycle* lifecycle = &m_in.lifecycle;
    TunAuthorizationHooks tunHooks;
    tunHooks.realTunEnabled = [c] { return c->realTunEnableProvider.value(); };
    tunHooks.setRealTunEnabled = [c](bool on) { c->realTunEnableProvider.set(on); };
    // Changes tun.enable in the stored configuration and keeps its other fields. The real TUN
    // state is a separate provider, written by the hook above.
    tunHooks.switchStoredTunOff = [c] {
        c->patchClashConfigProvider.updateStateUnlessNull([](const ClashConfig& patch) {
            ClashConfig next = patch;
            next.tun.enable = false;
            return next;
        });
    };
    // The consent comes in a profile apply, possibly a restart's own.
    tunHooks.restartCore = [lifecycle](bool start) { return lifecycle->restartCoreWithinApply(start); };
    m_tun = std::make_unique<TunAuthorization>(m_in.coreExecutablePath, std::move(tunHooks));

    // The order is fixed: the core side copies pointers to the profile services, the account group
    // needs the profile operations, and the pages need the session and the shell. A group moved
    // forward would capture or dereference null pointers.
    buildProfiles();
    buildCoreSide();
    buildAccount();
    buildPages();
}

AppServices::~AppServices()
{
    shutdown();
    // It listens to a selector of ours.
    if (m_in.proxyWatcher)
        m_in.proxyWatcher->stop();
    // Withdraws the registration only if it is still ours, so actions registered by another owner
    // in the meantime stay in place.
    if (AppController::instance().coreActions() == m_coreControl.get())
        AppController::instance().registerCoreActions(nullptr);
    // The dispatcher holds a raw pointer to the handlers, so it has to drop it while both objects
    // still exist.
    if (m_dispatcher && m_eventHandlers)
        m_dispatcher->removeCoreEventListener(m_eventHandlers.get());
}

// Builds a chain in which constructors take references to objects made a few lines earlier: the
// core adapter goes into the files, the files into fetcher and operations, and those two into the
// auto-updater. Moving a line up would dereference an empty pointer.
void AppServices::buildProfiles()
{
    ProviderContainer& c = m_in.container;
    StateProfilesHost::Actions actions;
    actions.stopProxySession
        = [] { runDetached(AppController::instance().updateRunningStatus(false), QStringLiteral("stop session")); };
    // The host gets the debounced apply, so several profile changes in a row do not have to start
    // one apply each.
    actions.scheduleApplyProfile = scheduleApply;
    m_profilesHost = std::make_unique<StateProfilesHost>(c.profilesProvider, c.currentProfileIdProvider,
        c.isUpdatingProvider, &m_in.database.profilesDao(), std::move(actions));
    m_profileCore = std::make_unique<CoreProfileCore>(m_in.service);
    m_files = std::make_unique<ProfileFiles>(*m_paths, m_in.codec, *m_profileCore);
    ProviderContainer* container = &c;
    // Reads globalUa when the downloader asks for it, not now, so a changed setting applies
    // without building a new downloader. An unset value is passed as an empty string.
    m_downloader = std::make_unique<SubscriptionDownloader>(
        *m_network, [container] { return container->patchClashConfigProvider.value().globalUa.value_or(QString()); });
    m_fetcher = std::make_unique<ProfileFetcher>(*m_downloader, *m_files);
    m_operations = std::make_unique<ProfileOperations>(*m_profilesHost, *m_files);
    m_autoUpdater = std::make_unique<ProfileAutoUpdater>(*m_operations, *m_fetcher);
    m_appLinks = std::make_unique<AppLinkHandler>();
}

// Builds the proxy session, the setup pipeline and the event and update paths around them. The
// hooks capture raw pointers to objects held by members, so those members must not be replaced
// while the pipeline or the session can still call a hook.
void AppServices::buildCoreSide()
{
    ProviderContainer* c = &m_in.container;
    CoreLifecycle* lifecycle = &m_in.lifecycle;
    CoreService* service = &m_in.service;
    DataCodec* codec = &m_in.codec;
    TunAuthorization* tun = m_tun.get();
    LandingConfig* landing = m_landing.get();
    ProfileFetcher* fetcher = m_fetcher.get();
    ProfileOperations* operations = m_operations.get();
    ProfileFiles* files = m_files.get();
    AppPaths* paths = m_paths.get();
    SubscriptionDownloader* downloader = m_downloader.get();

    SetupPipelineHooks hooks;
    hooks.isCoreRestarting = [lifecycle] { return lifecycle->isRestarting(); };
    hooks.downloadProfileIfMissing
        = [fetcher, operations](Profile profile) { return downloadIfMissing(fetcher, operations, std::move(profile)); };
    // Passes on whether the apply is to start a session, unlike the config update hook further
    // down, which always says false.
    hooks.authorizeCore = [tun](bool wanted, bool startSession) { return tun->authorizeCore(wanted, startSession); };
    hooks.injectLandingProxy = [landing](Json& config) { return injectLandingProxy(config, *landing); };
    hooks.encode = [codec](QByteArray plain) { return codec->encode(std::move(plain)); };
    hooks.apiBaseUrl = []() -> std::optional<QString> {
        // An empty base address becomes no value, so the pipeline can tell a missing address from
        // a usable one.
        const QString base = ApiHelper::baseURL();
        if (base.isEmpty())
            return std::nullopt;
        return base;
    };
    hooks.candidateHosts = [] { return AccountServiceHosts::instance().hosts().values(); };
    hooks.defaultUserAgent = [downloader] { return downloader->userAgent(); };
    hooks.profileFilePath = [files](qint64 id) { return files->profileFilePath(id); };
    hooks.profilesDirPath = [paths] { return paths->getProfilesDirPath(); };
    hooks.scriptsDirPath = [paths] { return paths->scriptsDirPath(); };
    hooks.configFilePath = [paths] { return paths->getConfigFilePath(); };
    hooks.isCoreFailure = [lifecycle](const QString& text) { return lifecycle->isCoreFailure(text); };
    // Detached, so the pipeline's call returns at once instead of waiting for the recovery.
    hooks.startAutoRecovery = [lifecycle](QString reason, bool restoreStart) {
        runDetached(lifecycle->autoRecoverCore(std::move(reason), restoreStart), QStringLiteral("auto recover"));
    };
    hooks.showMessage = toast;
    // The session and the pipeline call each other: the session reads the
    // pipeline when it applies, after both exist.
    ProxySessionHooks sessionHooks;
    sessionHooks.isInitialised = [] { return AppController::instance().isInitialised(); };
    sessionHooks.isRestartInFlight = [lifecycle] { return lifecycle->isRestartInFlight(); };
    sessionHooks.restartCore = [lifecycle](bool start) { return lifecycle->restartCore(start); };
    // Captures this because m_pipeline is still null here; a pointer copied now would stay null.
    sessionHooks.applyProfile = [this](bool silence, bool force, std::function<void()> sent) {
        return m_pipeline->applyProfile(silence, force, std::move(sent));
    };
    sessionHooks.activeLandingProxy = [landing] { return landing->activeLandingProxy(); };
    m_session = std::make_unique<ProxySession>(*c, *service, std::move(sessionHooks));

    ProxySession* session = m_session.get();
    // These two hooks need the session and are therefore filled last. They must be set before the
    // hooks are moved into the pipeline, which takes the whole set.
    hooks.stopCoreSession = [session] { return session->stopCoreSession(); };
    hooks.afterSetup = [service, c, session] { return afterSetupWith(service, c, session); };
    m_pipeline = std::make_unique<SetupPipeline>(*c, *service, std::move(hooks));
    m_coreControl = std::make_unique<CoreControl>(*m_pipeline, *m_session);

    m_dispatcher = std::make_unique<CoreEventDispatcher>();
    m_dispatcher->attach(m_in.connection);
    // A positional list, so the order carries the meaning. Of the two lambdas that return a bool,
    // the first tells whether the session is started and the second whether the app is the active
    // one.
    CoreEventTargets targets { c->logsProvider, c->requestsProvider, c->providersProvider,
        [c](const Delay& delay) { c->delayDataSourceProvider.putDelay(delay); },
        [session] { session->scheduleUpdateGroups(); }, [c] { return c->isStartProvider.value(); },
        [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }, toast, toast };
    m_eventHandlers = std::make_unique<CoreEventHandlers>(*lifecycle, std::move(targets), CoreEventHandlers::Options {});
    m_dispatcher->addCoreEventListener(m_eventHandlers.get());

    m_views = std::make_unique<ViewSelectors>(*c);
    // The listener selectors are built from the views, so the views have to exist first and are
    // passed by reference.
    m_listenerSelectors = std::make_unique<ListenerSelectors>(*c, *m_views);
    ListenerSelectors* selectors = m_listenerSelectors.get();
    // The parameters are read from the selector when the queue asks for them, so a queued update
    // can send the current values instead of those at the time of the request. Authorization is
    // asked for with false, because a config update does not start a session.
    ConfigUpdateInputs updates { c->coreStatusProvider, [selectors] { return selectors->updateParamsProvider.value(); },
        [] { return AppController::instance().isInitialised(); },
        [tun](bool wanted) { return tun->authorizeCore(wanted, false); }, [c] { return c->realTunEnableProvider.value(); },
        [](const QString& text) {
            // The log line names the source of the failure, while the user sees the bare text.
            logWarning(QStringLiteral("[core] update config failed: ") + text);
            toast(text);
        } };
    m_configUpdates = std::make_unique<ConfigUpdateQueue>(*service, std::move(updates), ConfigUpdateQueue::Options {});
    m_coreFeed = std::make_unique<CoreFeed>(*m_configUpdates, *service);
    m_shell = std::make_unique<ShellBridge>(m_in.window, m_in.systemDns, m_in.tray);
}

void AppServices::buildAccount()
{
    ProviderContainer* c = &m_in.container;
    m_accountClient = std::make_unique<AccountHttpClient>(AccountHttpClient::Kind::Shared, m_network.get());
    // Ordinary calls use our own client over m_network. The login client is fetched from its class
    // and passed by address, so it is not owned here.
    m_accountApi = std::make_unique<AccountApi>(*m_accountClient, &AccountHttpClient::loginClient());
    m_accountSession = std::make_unique<AccountSession>(m_in.preferences, m_in.secureStore);
    // Reads the token from the state at call time. The sync and the sign-out both write the same
    // provider, so a token set by either is what the next read returns.
    m_accountSession->setTokenSource([c] { return c->authTokenProvider.value(); });

    SubscriptionSync::Hooks hooks;
    hooks.isAppInitialised = [] { return AppController::instance().isInitialised(); };
    hooks.setAuthToken = [c](std::optional<QString> token) { c->authTokenProvider.set(std::move(token)); };
    hooks.setProfilesLoading = [](bool loading) {
        // A sync can run while the controller is not attached; its loading mark is then skipped
        // both at the start and at the end.
        if (!AppController::instance().isAttached())
            return;
        if (loading)
            AppController::instance().beginLoading(LoadingTag::profiles);
        else
            AppController::instance().finishLoadingAfterMinimum(LoadingTag::profiles);
    };
    // A guarded task's report: the in-app warning, then the message dialog,
    // not awaited. The title is a message key or a text shown as it is.
    hooks.reportFailure = [](const QString& title, const QString& message) {
        const QString shown = l10n::Localizer().text(title);
        // Title T and message M are logged as "T ===> M, ", with the trailing comma and space.
        logAppMessage(shown + QStringLiteral(" ===> ") + message + QStringLiteral(", "), LogLevel::warning);
        runDetached(showMessageDialog(message, shown), QStringLiteral("sync failure dialog"));
    };
    // Here the argument is always a message key, looked up together with the fixed title "tip".
    // The dialog is detached, so the sync does not wait until the user closes it.
    hooks.tellUser = [](const QString& messageKey) {
        const l10n::Localizer texts;
        runDetached(showMessageDialog(texts.text(messageKey), texts.text(QStringLiteral("tip"))),
            QStringLiteral("account message dialog"));
    };
    m_subscriptionSync = std::make_unique<SubscriptionSync>(*m_accountApi, *m_accountSession, *m_operations, std::move(hooks));

    // The sign-out shares the account session and the profile operations with the sync above, so
    // both act on the same account and the same profile list. It can ask whether the proxy runs
    // but gets no hook of its own to stop it.
    SessionSignOut::Hooks signOutHooks;
    signOutHooks.isProxyRunning = [c] { return c->isStartProvider.value(); };
    signOutHooks.setAuthToken = [c](std::optional<QString> token) { c->authTokenProvider.set(std::move(token)); };
    signOutHooks.switchToPanelPage = [c] { c->currentPageLabelProvider.set(PageLabel::panel); };
    m_signOut = std::make_unique<SessionSignOut>(*m_accountSession, *m_operations, std::move(signOutHooks));
}

void AppServices::buildPages()
{
    ProviderContainer* c = &m_in.container;
    CoreService* service = &m_in.service;
    m_networkDetector = std::make_unique<NetworkDetector>(*c, *m_network);
    NetworkDetector* detector = m_networkDetector.get();
    // Set afterwards because the shell is built with the core side, before the detector exists.
    // The check runs detached, so the shell's caller does not wait for the network.
    m_shell->setPublicIpCheck([detector] { runDetached(detector->runPublicIpCheck(), QStringLiteral("public IP check")); });
    MemoryMonitor::Sources memory;
    memory.resident = processResidentMemory;
    // Tells the monitor whether there is a core to ask. A connection lost between this test and
    // the reading still ends as no value, because coreMemoryOf catches the exception.
    memory.coreConnected = [c] { return c->coreStatusProvider.value() == CoreStatus::connected; };
    memory.coreMemory = [service] { return coreMemoryOf(service); };
    m_memory = std::make_unique<MemoryMonitor>(std::move(memory));
    m_panelDelays = std::make_unique<DelayTester>(
        *c, [service](QString proxy, QString url) { return service->asyncTestDelay(std::move(proxy), std::move(url)); });

    ProxySession* session = m_session.get();
    ExternalProviders::Hooks providerHooks;
    // Calls the same session method as the core event handlers, so group updates asked for by
    // providers and by core events go through one place.
    providerHooks.scheduleUpdateGroups = [session] { session->scheduleUpdateGroups(); };
    providerHooks.showUpdatingMessages = [](QList<UpdatingMessage> messages) {
        runDetached(showUpdatingMessages(std::move(messages)), QStringLiteral("provider update messages"));
    };
    // Copies the folder into the hook, which therefore does not depend on this object.
    providerHooks.homeFolder = [home = m_in.homeDir] { return home; };
    m_externalProviders = std::make_unique<ExternalProviders>(*c, *service, std::move(providerHooks));
    // The profile list is read from the database before the state exists.
    m_pruneCache = std::make_unique<PruneCache>(
        *c, *m_paths, [service](QString path) { return service->deleteFile(std::move(path)); }, [] { return true; });
}

// Fills one input struct for each set of pages and installs it into the engine. The structs are
// locals holding raw pointers to our members, so the services must outlive the pages that use
// them. A later call for another engine passes the same services on.
void AppServices::installPageServices(QQmlEngine& engine, HostDiscovery* discovery)
{
    AppController* controller = &AppController::instance();
    const QString downloads = m_paths->getDownloadsDirPath().value_or(QString());
    const FileSaver saver(platformSaveDialog(), downloads);
    // Holds its own copy of the saver, so it still works after this function has returned. Three
    // of the page sets receive a copy of it.
    auto saveFile = [saver](QString name, QString source) { return saver.saveFileWithDialog(std::move(name), std::move(source)); };

    MainPagesInputs main;
    main.controller = controller;
    main.service = &m_in.service;
    main.lifecycle = &m_in.lifecycle;
    main.session = m_session.get();
    main.providers = m_externalProviders.get();
    main.networkDetector = m_networkDetector.get();
    main.memory = m_memory.get();
    main.saveFile = saveFile;
    main.temporaryFolder = m_paths->getTemporaryDirPath();
    installMainPages(engine, main);

    // Created on the first call and kept for later ones. The loader comes first because the backup
    // service is given a reference to it.
    if (!m_backup) {
        m_backupConfig = std::make_unique<StoredConfigLoader>(m_in.preferences, m_in.secureStore, m_in.homeDir);
        m_backup = std::make_unique<BackupService>(m_in.container, m_in.database, *m_backupConfig, m_in.codec, *m_paths);
    }
    SettingsPagesInputs settings;
    settings.controller = controller;
    settings.service = &m_in.service;
    settings.landing = m_landing.get();
    settings.prune = m_pruneCache.get();
    settings.backup = m_backup.get();
    settings.scheduleApplyProfile = scheduleApply;
    settings.hotKeyCode = hotKeyCodeOf;
    settings.heldModifiers = keyboardModifiersOf;
    // The steps are collected when the user asks for the clearing, not at installation.
    settings.clearAllAppData = [this] { return clearAllAppData(dataClearing()); };
    settings.homeDir = m_in.homeDir;
    settings.saveFile = saveFile;
    // Where the platform has no open dialog, pickFile stays an empty function, which has to be
    // tested before it is called.
    if (const OpenDialog open = platformOpenDialog())
        settings.pickFile = [open, downloads] { return open(downloads); };
    installSettingsPages(engine, settings);

    ProfilesPagesInputs profiles;
    profiles.controller = controller;
    profiles.container = &m_in.container;
    profiles.operations = m_operations.get();
    profiles.fetcher = m_fetcher.get();
    profiles.updater = m_autoUpdater.get();
    profiles.pipeline = m_pipeline.get();
    profiles.downloader = m_downloader.get();
    profiles.scheduleApplyProfile = scheduleApply;
    profiles.downloadsDir = downloads;
    installProfilesPages(engine, profiles);
    // Remembered for the app links, which look up the profile page services in this engine. After
    // several installations the latest engine is the one used.
    m_pageEngine = &engine;

    PanelPagesInputs panel;
    panel.controller = controller;
    panel.container = &m_in.container;
    panel.service = &m_in.service;
    panel.api = m_accountApi.get();
    panel.session = m_accountSession.get();
    panel.discovery = discovery;
    panel.sync = m_subscriptionSync.get();
    panel.signOut = m_signOut.get();
    panel.lifecycle = &m_in.lifecycle;
    panel.proxySession = m_session.get();
    DelayTester* delays = m_panelDelays.get();
    // Uses the tester built for the panel in buildPages. The node list is moved along, so it is
    // not copied on its way to the tester.
    panel.delayTestProxies = [delays](QList<Proxy> nodes, std::optional<QString> testUrl) {
        return delays->delayTestProxies(std::move(nodes), std::move(testUrl));
    };
    panel.openUrl = [](const QUrl& url) { return LinkOpener().openUrlInBrowser(url); };
    panel.saveFile = saveFile;
    panel.temporaryFolder = m_paths->getTemporaryDirPath();
    installPanelPages(engine, panel);
}

// Only collects what the clearing needs; nothing is stopped, closed or deleted until the caller
// runs the steps. The lambdas capture pointers to the container, the database and the service
// instead of this object.
AppDataClearing AppServices::dataClearing()
{
    AppDataClearing steps;
    steps.stopSession = [] { return AppController::instance().updateRunningStatus(false); };
    steps.stopSaving = [] { return AppController::instance().stopSavingConfig(); };
    steps.preferences = &m_in.preferences;
    ProviderContainer* c = &m_in.container;
    db::AppDatabase* database = &m_in.database;
    steps.closeDatabase = [c, database] { return closeDatabaseOf(c, database); };
    steps.homeDir = m_in.homeDir;
    CoreService* service = &m_in.service;
    // Deletion goes through the core service, the same route the prune cache takes.
    steps.deleteFile = [service](QString path) { return service->deleteFile(std::move(path)); };
    steps.secureStore = &m_in.secureStore;
    steps.exit = m_in.exitApp;
    return steps;
}

void AppServices::attachToController()
{
    AppController& controller = AppController::instance();
    // Repeated on every call, so a second call puts our actions back in place. The listeners below
    // are created once, since a second set would react twice to the same change.
    controller.registerCoreActions(m_coreControl.get());
    if (m_appListener)
        return;
    m_appListener = std::make_unique<AppStateListener>(controller, *m_listenerSelectors, m_shell.get());
    m_coreListener = std::make_unique<CoreStateListener>(controller, *m_listenerSelectors, m_coreFeed.get());
    // Without a tray there is nothing to keep current, so m_trayListener stays null.
    if (m_in.tray)
        m_trayListener = std::make_unique<TrayStateListener>(*m_views, *m_shell);
    // Has to exist before the hot-key handlers below, which capture a pointer to it.
    m_quickActions = std::make_unique<QuickActions>(controller, m_shell.get());

    ProviderContainer& c = m_in.container;
    if (m_in.proxyWatcher) {
        // Combines three providers into one proxy state. The selector is kept in a member because
        // the watcher goes on listening to it after this call.
        m_proxyState.emplace(select(&proxyStateFor, c.isStartProvider, c.networkSettingProvider, c.effectiveMixedPortProvider));
        m_in.proxyWatcher->watch(sourceOf<ProxyState>(*m_proxyState));
    }
    // May be null, for example on Linux outside X11. The app then runs without hot keys and no
    // watcher is created.
    m_hotKeyPlatform = createHotKeyPlatform();
    if (m_hotKeyPlatform) {
        QuickActions* quick = m_quickActions.get();
        HotKeyHandlers handlers;
        handlers.toggleCoreRunning = [quick] { quick->toggleCoreRunning(); };
        handlers.toggleWindowVisibility = [quick] { quick->toggleWindowVisibility(); };
        handlers.cycleOutboundMode = [quick] { quick->cycleOutboundMode(); };
        handlers.toggleSystemProxy = [quick] { quick->toggleSystemProxy(); };
        handlers.toggleTun = [quick] { quick->toggleTun(); };
        // The watcher reports the actions whose keys were refused, and the whole list in the state
        // is replaced, so earlier refusals do not pile up.
        StateProvider<QList<HotAction>>* refused = &c.refusedHotKeysProvider;
        handlers.refused = [refused](const QList<HotAction>& actions) { refused->set(actions); };
        m_hotKeys = std::make_unique<HotKeyWatcher>(
            *m_hotKeyPlatform, sourceOf<QList<HotKeyAction>>(c.hotKeyActionsProvider), std::move(handlers));
    }
}

void AppServices::startProfilePassOnceConnected()
{
    // The pass needs the core's validation: it waits for the first connection.
    StateProvider<CoreStatus>& status = m_in.container.coreStatusProvider;
    // Already connected: the pass starts at once and no listener is needed.
    if (status.value() == CoreStatus::connected) {
        m_autoUpdater->startStartUpPass();
        return;
    }
    // The listener stays subscribed after the first connection, so the flag keeps the pass to one
    // run. A core that connects, drops and connects again starts it on the first connection and is
    // ignored on the second.
    m_firstConnection = status.listen([this](const CoreStatus&, const CoreStatus& next) {
        if (next != CoreStatus::connected || m_shutDown || m_profilePassStarted)
            return;
        m_profilePassStarted = true;
        m_autoUpdater->startStartUpPass();
    });
}

// Starts the work that has to wait for the end of start-up: periodic profile updates, app links
// and the delayed account sync. Nothing starts if the app is already shutting down.
void AppServices::onStartupFinished()
{
    if (m_shutDown)
        return;
    m_autoUpdater->scheduleProfileAutoUpdate();
    // A link can arrive after the engine is destroyed, so the pointer is guarded. Without an
    // engine or its profile services, the link is dropped.
    QPointer<QQmlEngine> engine = m_pageEngine;
    m_appLinks->listenAppLinks([engine](const QString& url) {
        const ProfilesPageServices* services = engine ? profilesPageServices(*engine) : nullptr;
        if (services)
            runDetached(confirmInstallConfig(*services, url), QStringLiteral("install link"));
    });
    SubscriptionSync* sync = m_subscriptionSync.get();
    // The sync object is the timer's context, so Qt drops the call if that object is destroyed
    // first. The flag covers a shutdown within the three seconds while the object still exists.
    QTimer::singleShot(kStartupSyncDelay, m_subscriptionSync.get(), [sync, this] {
        if (!m_shutDown)
            runDetached(startupSync(sync), QStringLiteral("start-up sync"));
    });
}

void AppServices::onSystemBrightnessChanged()
{
    // Null until attachToController has run; a brightness change before that is ignored.
    if (m_appListener)
        m_appListener->onSystemBrightnessChanged();
}

void AppServices::onAppResumed()
{
    if (m_shutDown)
        return;
    NetworkDetector* detector = m_networkDetector.get();
    SubscriptionSync* sync = m_subscriptionSync.get();
    // Runs on a later turn of the event loop, after the resume event has been handled. The flag is
    // tested again because a shutdown can fall between the two.
    QTimer::singleShot(0, sync, [this, detector, sync] {
        if (m_shutDown)
            return;
        detector->retryIpCheckIfIdle();
        runDetached(sync->runBackgroundSync(), QStringLiteral("background sync"));
    });
}

// Can be called early and again from the destructor; the second call returns at once. It stops the
// updater and the app links but destroys nothing, so pointers held elsewhere stay valid until the
// destructor has run.
void AppServices::shutdown()
{
    if (m_shutDown)
        return;
    // Set before the cancelling, so a delayed callback that runs from here on already sees the
    // shutdown.
    m_shutDown = true;
    if (m_autoUpdater)
        m_autoUpdater->cancel();
    if (m_appLinks)
        m_appLinks->cancelAppLinks();
}

} // namespace vantorel
