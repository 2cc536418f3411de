/*
 * Connects the main pages to the application's long-lived objects. For each page group it fills a
 * struct of pointers and callbacks from the inputs and installs it in the QML engine, then
 * registers the QML file for each navigation label. The callbacks hold plain pointers to the core
 * service, lifecycle, session and providers, so these objects must outlive any call made from a
 * page.
 */
#include "pages/main/MainPagesInstaller.h"

#include "common/Detached.h"
#include "components/Dialogs.h"
#include "components/MessageQueue.h"
#include "core/CoreLifecycle.h"
#include "core/CoreService.h"
#include "core/ProxySession.h"
#include "l10n/Localizer.h"
#include "model/protocol/ChangeProxyParams.h"
#include "pages/main/MainPageServices.h"
#include "pages/main/monitors/MonitorPageServices.h"
#include "pages/main/proxies/ProvidersViewModel.h"
#include "pages/main/proxies/ProxiesPageServices.h"
#include "profiles/ExternalProviders.h"
#include "shell/HomeShellModel.h"
#include "store/AppController.h"

#include <QUrl>

namespace vantorel {

namespace {

// The text is taken by value so that it stays valid while the dialog is open.
QCoro::Task<bool> confirmTip(QString message)
{
    QCoro::Task<std::optional<bool>> asking = showMessageDialog(message, l10n::Localizer().text(QStringLiteral("tip")));
    const std::optional<bool> answer = co_await asking;
    // A dialog that ends without an answer counts as a refusal.
    co_return answer.value_or(false);
}

void installDashboard(QQmlEngine& engine, const MainPagesInputs& in)
{
    // Copied out of the inputs so that the callbacks capture the pointer itself and not a
    // reference to a struct that may be gone when they run.
    CoreService* service = in.service;
    CoreLifecycle* lifecycle = in.lifecycle;
    // The debouncer and changeMode stay unset here, which selects the defaults named in the
    // struct.
    MainPageServices main;
    main.controller = in.controller;
    // The callback returns nothing, so the task is run detached and the caller goes on without its
    // result; forceGc below works the same way.
    main.restartCore = [lifecycle] { runDetached(lifecycle->restartCore(false), QStringLiteral("restart core")); };
    main.confirm = confirmTip;
    main.networkDetector = in.networkDetector;
    main.memory = in.memory;
    main.forceGc = [service] { runDetached(service->forceGc(), QStringLiteral("force gc")); };
    installMainPageServices(engine, main);
}

void installProxies(QQmlEngine& engine, const MainPagesInputs& in)
{
    CoreService* service = in.service;
    ProxySession* session = in.session;
    ProxiesPageServices proxies;
    proxies.controller = in.controller;
    // Hands the task back to the page, which can await the result, unlike the detached calls.
    proxies.testDelay = [service](QString proxy, QString url) { return service->asyncTestDelay(std::move(proxy), std::move(url)); };
    proxies.changeProxy = [service](QString group, QString proxy) {
        return service->changeProxy(ChangeProxyParams { std::move(group), std::move(proxy) });
    };
    // The flag chooses between closing the connections and resetting them. Either way the caller
    // does not wait.
    proxies.afterChange = [service](bool close) {
        runDetached(close ? service->closeConnections() : service->resetConnections(),
            QStringLiteral("connections after a proxy change"));
    };
    proxies.scheduleUpdateGroups = [session] { session->scheduleUpdateGroups(); };
    proxies.showMessage = [](QString text) { showMessage(text); };
    // The struct is moved away here, so every callback has to be set before this line.
    installProxiesPageServices(engine, std::move(proxies));

    ExternalProviders* providers = in.providers;
    ProvidersViewServices providerActions;
    providerActions.controller = in.controller;
    // The three provider actions return their tasks, leaving it to the caller to wait for the
    // outcome.
    providerActions.updateAllProviders = [providers] { return providers->updateAllProviders(); };
    providerActions.syncProvider = [providers](ExternalProvider provider) {
        return providers->syncProviderItem(std::move(provider));
    };
    providerActions.sideLoadProvider = [providers](ExternalProvider provider, QByteArray bytes) {
        return providers->sideLoadProviderItem(std::move(provider), std::move(bytes));
    };
    installProvidersViewServices(engine, std::move(providerActions));
}

void installMonitors(QQmlEngine& engine, const MainPagesInputs& in)
{
    CoreService* service = in.service;
    MonitorPageServices monitors;
    monitors.controller = in.controller;
    monitors.getConnections = [service] { return service->getConnections(); };
    monitors.closeConnection = [service](QString id) { return service->closeConnection(std::move(id)); };
    monitors.closeConnections = [service] { return service->closeConnections(); };
    // Copied, not moved, because the inputs are const and belong to the caller.
    monitors.saveFile = in.saveFile;
    monitors.temporaryFolder = in.temporaryFolder;
    installMonitorPageServices(engine, std::move(monitors));
}

} // namespace

void installMainPages(QQmlEngine& engine, const MainPagesInputs& in)
{
    // Services go in before the page sources are registered, as a page looks them up in its
    // engine.
    installDashboard(engine, in);
    installProxies(engine, in);
    installMonitors(engine, in);
    // The file name is joined to the resource folder at run time, so a misspelt name still
    // compiles and only shows when the page is loaded.
    const auto page = [](const char* file) { return QUrl(QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Main/") + QLatin1String(file)); };
    HomeShellModel::setPageSource(PageLabel::dashboard, page("DashboardPage.qml"));
    HomeShellModel::setPageSource(PageLabel::proxies, page("ProxiesPage.qml"));
    HomeShellModel::setPageSource(PageLabel::logs, page("LogsPage.qml"));
    HomeShellModel::setPageSource(PageLabel::connections, page("ConnectionsPage.qml"));
    HomeShellModel::setPageSource(PageLabel::requests, page("RequestsPage.qml"));
}

} // namespace vantorel
