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
#include "core/YamlWriter.h"
#include "l10n/Localizer.h"
#include "model/protocol/ChangeProxyParams.h"
#include "components/Dialogs.h"
#include "components/CodeEditorModel.h"
#include "components/MessageQueue.h"
#include "pages/main/MainPageServices.h"
#include "pages/main/MemoryMonitor.h"
#include "pages/main/NetworkDetector.h"
#include "pages/main/monitors/MonitorPageServices.h"
#include "pages/main/proxies/DelayTester.h"
#include "pages/panel/home/ExitCountryCache.h"
#include "components/ItemsConfirmDialogModel.h"
#include "pages/main/proxies/ProvidersViewModel.h"
#include "pages/main/proxies/ProxiesViewModel.h"
#include "pages/panel/PanelPageServices.h"
#include "pages/panel/auth/AuthRoutes.h"
#include "pages/panel/home/PanelHelpers.h"
#include "pages/panel/more/SubscriptionStatusCard.h"
#include "pages/profiles/ProfileRoads.h"
#include "pages/profiles/ProfilesPageServices.h"
#include "pages/settings/BackupViewModel.h"
#include "pages/settings/NetworkSettingsModel.h"
#include "pages/settings/SettingsPageServices.h"
#include "pages/settings/SettingsPages.h"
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
#include "shell/HomeShellModel.h"
#include "shell/PageRoutes.h"
#include "shell/ShellContext.h"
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

#include <QClipboard>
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

// The debounced apply: silent (no loading indicator), with the setup-state check.
QCoro::Task<> applyProfileDetached()
{
    QCoro::Task<QString> applying = AppController::instance().applyProfile(false, true);
    co_await applying;
}

QCoro::Task<> reapplyProfileForced()
{
    QCoro::Task<QString> applying = AppController::instance().applyProfile(true);
    co_await applying;
}

QCoro::Task<> closeDatabaseOf(ProviderContainer* container, db::AppDatabase* database)
{
    container->detachDatabase();
    QFuture<void> closing = database->close();
    co_await closing;
}

QCoro::Task<> stopSession()
{
    QCoro::Task<> stopping = AppController::instance().updateRunningStatus(false);
    co_await stopping;
}

QCoro::Task<std::optional<Profile>> downloadIfMissing(ProfileFetcher* fetcher, ProfileOperations* operations, Profile profile)
{
    QCoro::Task<std::optional<Profile>> downloading = fetcher->downloadProfileIfMissing(std::move(profile));
    std::optional<Profile> downloaded = co_await downloading;
    if (downloaded)
        downloaded = operations->putProfile(*downloaded);
    co_return downloaded;
}

QCoro::Task<QByteArray> encodeWith(DataCodec* codec, QByteArray plain)
{
    QCoro::Task<QByteArray> encoding = codec->encode(std::move(plain));
    co_return co_await encoding;
}

QCoro::Task<Result<bool>> authorizeWith(TunAuthorization* tun, bool wanted, bool startSession)
{
    QCoro::Task<Result<bool>> authorizing = tun->authorizeCore(wanted, startSession);
    co_return co_await authorizing;
}

QCoro::Task<> injectLanding(Json& config, LandingConfig* landing)
{
    QCoro::Task<> injecting = injectLandingProxy(config, *landing);
    co_await injecting;
}

QCoro::Task<> restartWith(CoreLifecycle* lifecycle, bool start)
{
    QCoro::Task<> restarting = lifecycle->restartCore(start);
    co_await restarting;
}

QCoro::Task<> restartWithinApplyWith(CoreLifecycle* lifecycle, bool start)
{
    QCoro::Task<> restarting = lifecycle->restartCoreWithinApply(start);
    co_await restarting;
}

QCoro::Task<> recoverWith(CoreLifecycle* lifecycle, QString reason, bool restoreStart)
{
    QCoro::Task<> recovering = lifecycle->autoRecoverCore(std::move(reason), restoreStart);
    co_await recovering;
}

QCoro::Task<QString> applyWith(SetupPipeline* pipeline, bool silence, bool force, std::function<void()> sent)
{
    QCoro::Task<QString> applying = pipeline->applyProfile(silence, force, std::move(sent));
    co_return co_await applying;
}

QCoro::Task<> stopTickWith(ProxySession* session)
{
    QCoro::Task<> stopping = session->stopCoreSession();
    co_await stopping;
}

// After a successful setup: the groups of the new configuration, the
// providers it brought, then the landing proxy in global mode (which needs
// the new groups).
QCoro::Task<> afterSetupWith(CoreService* service, ProviderContainer* container, ProxySession* session)
{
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

QCoro::Task<> loadLanding(LandingConfig* landing)
{
    QCoro::Task<> loading = landing->loadLandingConfig();
    co_await loading;
}

QCoro::Task<> startupSync(SubscriptionSync* sync)
{
    QCoro::Task<> syncing = sync->runStartupSync();
    co_await syncing;
    // The last of start-up: the account's answer (the whole subscription) is decoded and stored.
    returnFreedMemory();
}

QCoro::Task<> backgroundSync(SubscriptionSync* sync)
{
    QCoro::Task<> syncing = sync->runBackgroundSync();
    co_await syncing;
}

QCoro::Task<std::optional<qint64>> coreMemoryOf(CoreService* service)
{
    try {
        QCoro::Task<qint64> reading = service->getMemory();
        co_return co_await reading;
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

QCoro::Task<bool> confirmTip(QString message)
{
    QCoro::Task<std::optional<bool>> asking = showMessageDialog(message, l10n::Localizer().text(QStringLiteral("tip")));
    const std::optional<bool> answer = co_await asking;
    co_return answer.value_or(false);
}

QCoro::Task<> ignoreTruth(QCoro::Task<bool> task)
{
    co_await task;
}

QCoro::Task<QString> yamlOf(Json config)
{
    QCoro::Task<QString> encoding = encodeToYaml(std::move(config));
    co_return co_await encoding;
}

void scheduleApply()
{
    Debouncer::instance().debounce(
        FunctionTag::applyProfile, [] { runDetached(applyProfileDetached(), QStringLiteral("apply profile")); });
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
    m_paths = std::make_unique<AppPaths>(m_in.homeDir, app.getTemporaryDirPath(), app.getDownloadsDirPath());
    m_network = std::make_unique<QNetworkAccessManager>();
    m_landing = std::make_unique<LandingConfig>(m_in.secureStore);
    runDetached(loadLanding(m_landing.get()), QStringLiteral("landing config"));

    ProviderContainer* c = &m_in.container;
    CoreLifecycle* lifecycle = &m_in.lifecycle;
    TunAuthorizationHooks tunHooks;
    tunHooks.realTunEnabled = [c] { return c->realTunEnableProvider.value(); };
    tunHooks.setRealTunEnabled = [c](bool on) { c->realTunEnableProvider.set(on); };
    tunHooks.switchStoredTunOff = [c] {
        c->patchClashConfigProvider.updateStateUnlessNull([](const ClashConfig& patch) {
            ClashConfig next = patch;
            next.tun.enable = false;
            return next;
        });
    };
    // The consent comes in a profile apply, possibly a restart's own.
    tunHooks.restartCore = [lifecycle](bool start) { return restartWithinApplyWith(lifecycle, start); };
    m_tun = std::make_unique<TunAuthorization>(m_in.coreExecutablePath, std::move(tunHooks));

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
    if (AppController::instance().coreActions() == m_coreControl.get())
        AppController::instance().registerCoreActions(nullptr);
    if (m_dispatcher && m_eventHandlers)
        m_dispatcher->removeCoreEventListener(m_eventHandlers.get());
}

void AppServices::buildProfiles()
{
    ProviderContainer& c = m_in.container;
    StateProfilesHost::Actions actions;
    actions.stopProxySession = [] { runDetached(stopSession(), QStringLiteral("stop session")); };
    actions.scheduleApplyProfile = scheduleApply;
    m_profilesHost = std::make_unique<StateProfilesHost>(c.profilesProvider, c.currentProfileIdProvider,
        c.isUpdatingProvider, &m_in.database.profilesDao(), std::move(actions));
    m_profileCore = std::make_unique<CoreProfileCore>(m_in.service);
    m_files = std::make_unique<ProfileFiles>(*m_paths, m_in.codec, *m_profileCore);
    ProviderContainer* container = &c;
    m_downloader = std::make_unique<SubscriptionDownloader>(
        *m_network, [container] { return container->patchClashConfigProvider.value().globalUa.value_or(QString()); });
    m_fetcher = std::make_unique<ProfileFetcher>(*m_downloader, *m_files);
    m_operations = std::make_unique<ProfileOperations>(*m_profilesHost, *m_files);
    m_autoUpdater = std::make_unique<ProfileAutoUpdater>(*m_operations, *m_fetcher);
    m_appLinks = std::make_unique<AppLinkHandler>();
}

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
    hooks.authorizeCore = [tun](bool wanted, bool startSession) { return authorizeWith(tun, wanted, startSession); };
    hooks.injectLandingProxy = [landing](Json& config) { return injectLanding(config, landing); };
    hooks.encode = [codec](QByteArray plain) { return encodeWith(codec, std::move(plain)); };
    hooks.apiBaseUrl = []() -> std::optional<QString> {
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
    hooks.startAutoRecovery = [lifecycle](QString reason, bool restoreStart) {
        runDetached(recoverWith(lifecycle, std::move(reason), restoreStart), QStringLiteral("auto recover"));
    };
    hooks.showMessage = toast;
    // The session and the pipeline call each other: the session reads the
    // pipeline when it applies, after both exist.
    ProxySessionHooks sessionHooks;
    sessionHooks.isInitialised = [] { return AppController::instance().isInitialised(); };
    sessionHooks.isRestartInFlight = [lifecycle] { return lifecycle->isRestartInFlight(); };
    sessionHooks.restartCore = [lifecycle](bool start) { return restartWith(lifecycle, start); };
    sessionHooks.applyProfile = [this](bool silence, bool force, std::function<void()> sent) {
        return applyWith(m_pipeline.get(), silence, force, std::move(sent));
    };
    sessionHooks.activeLandingProxy = [landing] { return landing->activeLandingProxy(); };
    m_session = std::make_unique<ProxySession>(*c, *service, std::move(sessionHooks));

    ProxySession* session = m_session.get();
    hooks.stopCoreSession = [session] { return stopTickWith(session); };
    hooks.afterSetup = [service, c, session] { return afterSetupWith(service, c, session); };
    m_pipeline = std::make_unique<SetupPipeline>(*c, *service, std::move(hooks));
    m_coreControl = std::make_unique<CoreControl>(*m_pipeline, *m_session);

    m_dispatcher = std::make_unique<CoreEventDispatcher>();
    m_dispatcher->attach(m_in.connection);
    CoreEventTargets targets { c->logsProvider, c->requestsProvider, c->providersProvider,
        [c](const Delay& delay) { c->delayDataSourceProvider.putDelay(delay); },
        [session] { session->scheduleUpdateGroups(); }, [c] { return c->isStartProvider.value(); },
        [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }, toast, toast };
    m_eventHandlers = std::make_unique<CoreEventHandlers>(*lifecycle, std::move(targets), CoreEventHandlers::Options {});
    m_dispatcher->addCoreEventListener(m_eventHandlers.get());

    m_views = std::make_unique<ViewSelectors>(*c);
    m_listenerSelectors = std::make_unique<ListenerSelectors>(*c, *m_views);
    ListenerSelectors* selectors = m_listenerSelectors.get();
    ConfigUpdateInputs updates { c->coreStatusProvider, [selectors] { return selectors->updateParamsProvider.value(); },
        [] { return AppController::instance().isInitialised(); },
        [tun](bool wanted) { return authorizeWith(tun, wanted, false); }, [c] { return c->realTunEnableProvider.value(); },
        [](const QString& text) {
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
    m_accountApi = std::make_unique<AccountApi>(*m_accountClient, &AccountHttpClient::loginClient());
    m_accountSession = std::make_unique<AccountSession>(m_in.preferences, m_in.secureStore);
    m_accountSession->setTokenSource([c] { return c->authTokenProvider.value(); });

    SubscriptionSync::Hooks hooks;
    hooks.isAppInitialised = [] { return AppController::instance().isInitialised(); };
    hooks.setAuthToken = [c](std::optional<QString> token) { c->authTokenProvider.set(std::move(token)); };
    hooks.setProfilesLoading = [](bool loading) {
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
        logAppMessage(shown + QStringLiteral(" ===> ") + message + QStringLiteral(", "), LogLevel::warning);
        runDetached(showMessageDialog(message, shown), QStringLiteral("sync failure dialog"));
    };
    hooks.tellUser = [](const QString& messageKey) {
        const l10n::Localizer texts;
        runDetached(showMessageDialog(texts.text(messageKey), texts.text(QStringLiteral("tip"))),
            QStringLiteral("account message dialog"));
    };
    m_subscriptionSync = std::make_unique<SubscriptionSync>(*m_accountApi, *m_accountSession, *m_operations, std::move(hooks));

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
    m_shell->setPublicIpCheck([detector] { runDetached(detector->runPublicIpCheck(), QStringLiteral("public IP check")); });
    MemoryMonitor::Sources memory;
    memory.resident = processResidentMemory;
    memory.coreConnected = [c] { return c->coreStatusProvider.value() == CoreStatus::connected; };
    memory.coreMemory = [service] { return coreMemoryOf(service); };
    m_memory = std::make_unique<MemoryMonitor>(std::move(memory));

    ProxySession* session = m_session.get();
    ExternalProviders::Hooks providerHooks;
    providerHooks.scheduleUpdateGroups = [session] { session->scheduleUpdateGroups(); };
    providerHooks.showUpdatingMessages = [](QList<UpdatingMessage> messages) {
        runDetached(showUpdatingMessages(std::move(messages)), QStringLiteral("provider update messages"));
    };
    providerHooks.homeFolder = [home = m_in.homeDir] { return home; };
    m_externalProviders = std::make_unique<ExternalProviders>(*c, *service, std::move(providerHooks));
    // The profile list is read from the database before the state exists.
    m_pruneCache = std::make_unique<PruneCache>(
        *c, *m_paths, [service](QString path) { return service->deleteFile(std::move(path)); }, [] { return true; });
}

void AppServices::installPageServices(QQmlEngine& engine, HostDiscovery* discovery)
{
    CoreService* service = &m_in.service;
    CoreLifecycle* lifecycle = &m_in.lifecycle;
    ProxySession* session = m_session.get();

    MainPageServices main;
    main.controller = &AppController::instance();
    main.restartCore = [lifecycle] { runDetached(restartWith(lifecycle, false), QStringLiteral("restart core")); };
    main.confirm = confirmTip;
    main.networkDetector = m_networkDetector.get();
    main.memory = m_memory.get();
    main.forceGc = [service] { runDetached(ignoreTruth(service->forceGc()), QStringLiteral("force gc")); };
    installMainPageServices(engine, main);

    ProxiesPageServices proxies;
    proxies.controller = &AppController::instance();
    proxies.testDelay = [service](QString proxy, QString url) { return service->asyncTestDelay(std::move(proxy), std::move(url)); };
    proxies.changeProxy = [service](QString group, QString proxy) {
        return service->changeProxy(ChangeProxyParams { std::move(group), std::move(proxy) });
    };
    proxies.afterChange = [service](bool close) {
        runDetached(ignoreTruth(close ? service->closeConnections() : service->resetConnections()),
            QStringLiteral("connections after a proxy change"));
    };
    proxies.scheduleUpdateGroups = [session] { session->scheduleUpdateGroups(); };
    proxies.showMessage = [](QString text) { showMessage(text); };
    ProxiesViewModel::setDefaultServices(proxies);

    ExternalProviders* providers = m_externalProviders.get();
    ProvidersViewServices providerActions;
    providerActions.controller = &AppController::instance();
    providerActions.updateAllProviders = [providers] { return providers->updateAllProviders(); };
    providerActions.syncProvider = [providers](ExternalProvider provider) {
        return providers->syncProviderItem(std::move(provider));
    };
    providerActions.sideLoadProvider = [providers](ExternalProvider provider, QByteArray bytes) {
        return providers->sideLoadProviderItem(std::move(provider), std::move(bytes));
    };
    ProvidersViewModel::setDefaultServices(providerActions);
    ExitCountryCache::instance().setLoader(
        [service](QString proxyName) { return service->getProxyExitCountry(std::move(proxyName)); });

    installSettingsPageController(engine, &AppController::instance());
    SettingsPageServices settings;
    settings.landing = m_landing.get();
    settings.reapplyProfile = reapplyProfileForced;
    settings.scheduleApplyProfile = scheduleApply;
    settings.hotKeyCode = hotKeyCodeOf;
    settings.heldModifiers = keyboardModifiersOf;
    settings.updateGeoData = [service](UpdateGeoDataParams params) { return service->updateGeoData(std::move(params)); };
    settings.homeDir = m_in.homeDir;
    settings.crashCore = [service] { runDetached(ignoreTruth(service->crash()), QStringLiteral("crash test")); };
    PruneCache* prune = m_pruneCache.get();
    settings.pruneUnusedData = [prune] { return prune->pruneUnusedFiles(); };
    settings.clearAllAppData = [this] { return clearAllAppData(dataClearing()); };
    installSettingsPageServices(engine, std::move(settings));

    // The editor's URL import goes through the proxied download client.
    SubscriptionDownloader* downloader = m_downloader.get();
    CodeEditorModel::setDownload([downloader](QString url) -> QCoro::Task<QByteArray> {
        QCoro::Task<SubscriptionResponse> fetching = downloader->downloadProfileFile(std::move(url));
        const SubscriptionResponse response = co_await fetching;
        co_return response.body;
    });

    ProfilesPageServices profiles;
    profiles.controller = &AppController::instance();
    profiles.operations = m_operations.get();
    profiles.fetcher = m_fetcher.get();
    profiles.updater = m_autoUpdater.get();
    SetupPipeline* pipeline = m_pipeline.get();
    ProviderContainer* container = &m_in.container;
    profiles.buildProfileConfig = [pipeline, container](qint64 id) { return buildProfilePreview(*pipeline, *container, id); };
    profiles.encodeToYaml = yamlOf;
    profiles.copyText = [](QString text) { QGuiApplication::clipboard()->setText(text); };
    profiles.scheduleApplyProfile = scheduleApply;
    profiles.downloadsDir = m_paths->getDownloadsDirPath().value_or(QString());
    ProfilesPageServices::setDefault(profiles);

    MonitorPageServices monitors;
    monitors.controller = &AppController::instance();
    monitors.getConnections = [service] { return service->getConnections(); };
    monitors.closeConnection = [service](QString id) { return service->closeConnection(std::move(id)); };
    monitors.closeConnections = [service] { return service->closeConnections(); };
    const FileSaver saver(platformSaveDialog(), m_paths->getDownloadsDirPath().value_or(QString()));
    monitors.saveFile = [saver](QString name, QString source) {
        return saver.saveFileWithDialog(std::move(name), std::move(source));
    };
    monitors.temporaryFolder = m_paths->getTemporaryDirPath();
    MonitorPageServices::setDefault(monitors);

    m_backupConfig = std::make_unique<StoredConfigLoader>(m_in.preferences, m_in.secureStore, m_in.homeDir);
    m_backup = std::make_unique<BackupService>(m_in.container, m_in.database, *m_backupConfig, m_in.codec, *m_paths);
    BackupPageServices backup;
    backup.backup = m_backup.get();
    backup.saveFile = monitors.saveFile;
    const OpenDialog open = platformOpenDialog();
    const QString downloads = m_paths->getDownloadsDirPath().value_or(QString());
    if (open)
        backup.pickFile = [open, downloads] { return open(downloads); };
    BackupViewModel::setDefaultServices(std::move(backup));

    HomeShellModel::setPageSource(PageLabel::dashboard, QUrl(QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Main/DashboardPage.qml")));
    HomeShellModel::setPageSource(PageLabel::proxies, QUrl(QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Main/ProxiesPage.qml")));
    HomeShellModel::setPageSource(PageLabel::logs, QUrl(QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Main/LogsPage.qml")));
    HomeShellModel::setPageSource(PageLabel::connections, QUrl(QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Main/ConnectionsPage.qml")));
    HomeShellModel::setPageSource(PageLabel::requests, QUrl(QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Main/RequestsPage.qml")));
    HomeShellModel::setPageSource(
        PageLabel::profiles, QUrl(QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Profiles/ProfilesPage.qml")));
    HomeShellModel::setPageSource(PageLabel::tools, QUrl(QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Settings/ToolsPage.qml")));
    HomeShellModel::setPageSource(
        PageLabel::resources, QUrl(QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Settings/ExternalResourcesPage.qml")));
    // The tools page's cards open the shell's page of their label.
    setNavigationPageSources(&HomeShellModel::pageSource);

    PanelPageServices panel;
    panel.container = &m_in.container;
    panel.api = m_accountApi.get();
    panel.session = m_accountSession.get();
    if (discovery) {
        panel.waitForBaseUrl = [discovery](std::chrono::milliseconds wait) { return discovery->getApiBaseUrl(3, wait); };
    }
    SubscriptionSync* sync = m_subscriptionSync.get();
    panel.finishLogin = [sync](QString token) { return sync->finishLogin(std::move(token)); };
    panel.openUrl = [](const QUrl& url) { return LinkOpener().openUrlInBrowser(url); };
    panel.syncAfterPayment = [sync] { return sync->syncAfterPayment(); };
    panel.syncAndRequestPanelRefresh = [sync] { runDetached(sync->syncAndRequestPanelRefresh(), QStringLiteral("store sync")); };
    panel.sync = sync;
    panel.signOut = m_signOut.get();
    panel.updateRunningStatus = [](bool running, bool isInit) {
        return AppController::instance().updateRunningStatus(running, isInit);
    };
    panel.restartCore = [lifecycle] { return restartWith(lifecycle, false); };
    panel.switchGlobalToLanding = [session](const QString& group, const QString& proxy) {
        session->selectGroupProxy(group, proxy);
    };
    if (!m_panelDelays)
        m_panelDelays = std::make_unique<DelayTester>(m_in.container, proxies.testDelay);
    DelayTester* delays = m_panelDelays.get();
    panel.delayTestProxies = [delays](QList<Proxy> nodes, std::optional<QString> testUrl) {
        return delays->delayTestProxies(std::move(nodes), std::move(testUrl));
    };
    panel.changeMode = [](Mode mode) { AppController::instance().changeMode(mode); };
    installPanelPageServices(engine, std::move(panel));
    // The start-up sync's status card; its Visit Store is the shell's store.
    QPointer<QQmlEngine> cardEngine(&engine);
    sync->setStatusCardHooks([](const UserInfo& info) { return subscriptionStatusOf(info) == SubscriptionStatus::active; },
        [sync, cardEngine](UserInfo info) {
            auto visitStore = [cardEngine] {
                if (ShellContext* shell = ShellContext::of(cardEngine.data()))
                    shell->openStoreFromStatusCard();
            };
            return showStartupStatusCard(sync, visitStore, std::move(info));
        });
    HomeShellModel::setPageSource(
        PageLabel::panel, QUrl(QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Panel/home/PanelHomePage.qml")));
    HomeShellModel::setPageSource(
        PageLabel::account, QUrl(QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Panel/account/AccountTabView.qml")));
    setShellRouteSource(ShellRoute::authNavigator, AuthRoutes::navigatorSource());
}

AppDataClearing AppServices::dataClearing()
{
    AppDataClearing steps;
    steps.stopSession = stopSession;
    steps.stopSaving = [] { return AppController::instance().stopSavingConfig(); };
    steps.preferences = &m_in.preferences;
    ProviderContainer* c = &m_in.container;
    db::AppDatabase* database = &m_in.database;
    steps.closeDatabase = [c, database] { return closeDatabaseOf(c, database); };
    steps.homeDir = m_in.homeDir;
    CoreService* service = &m_in.service;
    steps.deleteFile = [service](QString path) { return service->deleteFile(std::move(path)); };
    steps.secureStore = &m_in.secureStore;
    steps.exit = m_in.exitApp;
    return steps;
}

void AppServices::attachToController()
{
    AppController& controller = AppController::instance();
    controller.registerCoreActions(m_coreControl.get());
    if (m_appListener)
        return;
    m_appListener = std::make_unique<AppStateListener>(controller, *m_listenerSelectors, m_shell.get());
    m_coreListener = std::make_unique<CoreStateListener>(controller, *m_listenerSelectors, m_coreFeed.get());
    if (m_in.tray)
        m_trayListener = std::make_unique<TrayStateListener>(*m_views, *m_shell);
    m_quickActions = std::make_unique<QuickActions>(controller, m_shell.get());

    ProviderContainer& c = m_in.container;
    if (m_in.proxyWatcher) {
        m_proxyState.emplace(select(&proxyStateFor, c.isStartProvider, c.networkSettingProvider, c.effectiveMixedPortProvider));
        m_in.proxyWatcher->watch(sourceOf<ProxyState>(*m_proxyState));
    }
    m_hotKeyPlatform = createHotKeyPlatform();
    if (m_hotKeyPlatform) {
        QuickActions* quick = m_quickActions.get();
        HotKeyHandlers handlers;
        handlers.toggleCoreRunning = [quick] { quick->toggleCoreRunning(); };
        handlers.toggleWindowVisibility = [quick] { quick->toggleWindowVisibility(); };
        handlers.cycleOutboundMode = [quick] { quick->cycleOutboundMode(); };
        handlers.toggleSystemProxy = [quick] { quick->toggleSystemProxy(); };
        handlers.toggleTun = [quick] { quick->toggleTun(); };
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
    if (status.value() == CoreStatus::connected) {
        m_autoUpdater->startStartUpPass();
        return;
    }
    m_firstConnection = status.listen([this](const CoreStatus&, const CoreStatus& next) {
        if (next != CoreStatus::connected || m_shutDown || m_profilePassStarted)
            return;
        m_profilePassStarted = true;
        m_autoUpdater->startStartUpPass();
    });
}

void AppServices::onStartupFinished()
{
    if (m_shutDown)
        return;
    m_autoUpdater->scheduleProfileAutoUpdate();
    m_appLinks->listenAppLinks([](const QString& url) {
        runDetached(confirmInstallConfig(ProfilesPageServices::defaults(), url), QStringLiteral("install link"));
    });
    SubscriptionSync* sync = m_subscriptionSync.get();
    QTimer::singleShot(kStartupSyncDelay, m_subscriptionSync.get(), [sync, this] {
        if (!m_shutDown)
            runDetached(startupSync(sync), QStringLiteral("start-up sync"));
    });
}

void AppServices::onSystemBrightnessChanged()
{
    if (m_appListener)
        m_appListener->onSystemBrightnessChanged();
}

void AppServices::onAppResumed()
{
    if (m_shutDown)
        return;
    NetworkDetector* detector = m_networkDetector.get();
    SubscriptionSync* sync = m_subscriptionSync.get();
    QTimer::singleShot(0, sync, [this, detector, sync] {
        if (m_shutDown)
            return;
        detector->retryIpCheckIfIdle();
        runDetached(backgroundSync(sync), QStringLiteral("background sync"));
    });
}

void AppServices::shutdown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    if (m_autoUpdater)
        m_autoUpdater->cancel();
    if (m_appLinks)
        m_appLinks->cancelAppLinks();
}

} // namespace vantorel
