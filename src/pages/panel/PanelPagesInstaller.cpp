/*
 * Connects the panel pages to the app's account, core and store objects. installPanelPages wraps
 * those objects in callbacks, hands the bundle to the engine, then sets the status card hooks, the
 * exit country loader and the page addresses. It has to run before a panel page is created, since
 * such pages look up their services through the engine. The callbacks keep plain pointers, so the
 * objects behind them must outlive every call.
 */
#include "pages/panel/PanelPagesInstaller.h"

#include "account/HostDiscovery.h"
#include "account/SubscriptionSync.h"
#include "common/Detached.h"
#include "core/CoreLifecycle.h"
#include "core/CoreService.h"
#include "core/ProxySession.h"
#include "pages/panel/PanelPageServices.h"
#include "pages/panel/auth/AuthRoutes.h"
#include "pages/panel/home/ExitCountryCache.h"
#include "pages/panel/home/PanelHelpers.h"
#include "pages/panel/more/SubscriptionStatusCard.h"
#include "shell/HomeShellModel.h"
#include "shell/PageRoutes.h"
#include "shell/ShellContext.h"
#include "store/AppController.h"

#include <QPointer>
#include <QQmlEngine>
#include <QUrl>

namespace vantorel {

namespace {

// The start-up sync's status card; its Visit Store is the shell's store.
void installStatusCard(QQmlEngine& engine, SubscriptionSync* sync)
{
    // The hooks are stored in the sync object and may run after the engine is gone; the guarded
    // pointer then reads as null instead of dangling.
    QPointer<QQmlEngine> cardEngine(&engine);
    sync->setStatusCardHooks([](const UserInfo& info) { return subscriptionStatusOf(info) == SubscriptionStatus::active; },
        [sync, cardEngine](UserInfo info) {
            auto visitStore = [cardEngine] {
                if (ShellContext* shell = ShellContext::of(cardEngine.data()))
                    shell->openStoreFromStatusCard();
            };
            return showStartupStatusCard(sync, visitStore, std::move(info));
        });
}

} // namespace

void installPanelPages(QQmlEngine& engine, const PanelPagesInputs& in)
{
    // Fields not set here keep their defaults; installPanelPageServices adds the login handoff,
    // built from finishLogin, and the proxy families, built from the container.
    PanelPageServices panel;
    panel.container = in.container;
    panel.api = in.api;
    panel.session = in.session;
    // Without a discovery the function stays empty, so callers have to test it before calling.
    if (HostDiscovery* discovery = in.discovery)
        panel.waitForBaseUrl = [discovery](std::chrono::milliseconds wait) { return discovery->getApiBaseUrl(3, wait); };
    // Copied into a local so that the lambdas capture the pointer itself and not the inputs
    // struct, which may end with this call. It must not be null: installStatusCard uses it at
    // once.
    SubscriptionSync* sync = in.sync;
    panel.finishLogin = [sync](QString token) { return sync->finishLogin(std::move(token)); };
    panel.openUrl = in.openUrl;
    panel.syncAfterPayment = [sync] { return sync->syncAfterPayment(); };
    // Runs detached, so the caller gets control back without a task to await.
    panel.syncAndRequestPanelRefresh = [sync] { runDetached(sync->syncAndRequestPanelRefresh(), QStringLiteral("store sync")); };
    panel.sync = sync;
    panel.signOut = in.signOut;
    AppController* controller = in.controller;
    panel.updateRunningStatus = [controller](bool running, bool isInit) {
        return controller->updateRunningStatus(running, isInit);
    };
    CoreLifecycle* lifecycle = in.lifecycle;
    panel.restartCore = [lifecycle] { return lifecycle->restartCore(false); };
    ProxySession* session = in.proxySession;
    panel.switchGlobalToLanding = [session](const QString& group, const QString& proxy) {
        session->selectGroupProxy(group, proxy);
    };
    panel.delayTestProxies = in.delayTestProxies;
    panel.changeMode = [controller](Mode mode) { controller->changeMode(mode); };
    panel.saveFile = in.saveFile;
    panel.temporaryFolder = in.temporaryFolder;
    // The bundle is moved away here, so every field has to be filled in above this line.
    installPanelPageServices(engine, std::move(panel));
    installStatusCard(engine, sync);
    CoreService* service = in.service;
    // The cache is a shared instance and not part of the engine's services, so its loader is set
    // separately.
    ExitCountryCache::instance().setLoader(
        [service](QString proxyName) { return service->getProxyExitCountry(std::move(proxyName)); });

    HomeShellModel::setPageSource(
        PageLabel::panel, QUrl(QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Panel/home/PanelHomePage.qml")));
    HomeShellModel::setPageSource(
        PageLabel::account, QUrl(QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Panel/account/AccountTabView.qml")));
    setShellRouteSource(ShellRoute::authNavigator, AuthRoutes::navigatorSource());
}

} // namespace vantorel
