/*
 * Maps the store pages to their QML sources, registers them with the shell, and pushes or pops
 * pages through the panel services' hooks when set, else through the shell.
 */
#include "pages/panel/store/StoreRoutes.h"

#include "pages/panel/PanelPageServices.h"
#include "pages/panel/home/PanelHelpers.h"
#include "shell/PageRoutes.h"
#include "shell/ShellContext.h"

#include <QQmlEngine>

namespace vantorel {

QUrl storePageSource(StorePage page)
{
    switch (page) {
    case StorePage::web:
        return QUrl(QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Panel/store/StoreWebPage.qml"));
    case StorePage::online:
        return QUrl(QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Panel/store/OnlineStorePage.qml"));
    // Leaves the switch for the return below it, so the function also has a result for a value
    // outside the enum.
    case StorePage::purchase:
        break;
    }
    return QUrl(QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Panel/store/StorePurchasePage.qml"));
}

void registerStoreRoutes()
{
    setShellRouteSource(ShellRoute::storeWebPage, storePageSource(StorePage::web));
    setShellRouteSource(ShellRoute::onlineStorePage, storePageSource(StorePage::online));
    setShellRouteSource(ShellRoute::storePurchasePage, storePageSource(StorePage::purchase));
    setShellRouteSource(ShellRoute::orderHistoryPage,
        QUrl(QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Panel/account/OrderHistoryPage.qml")));
}

void pushStorePage(QObject* context, const PanelPageServices& services, StorePage page, const QVariantMap& properties)
{
    // The hook replaces the shell's push completely; the return keeps the page from being pushed
    // twice.
    if (services.pushPage) {
        services.pushPage(storePageSource(page), properties);
        return;
    }
    pushPanelPage(context, storePageSource(page), properties);
}

void popToFirstRoute(QObject* context, const PanelPageServices& services)
{
    if (services.popToFirstRoute) {
        services.popToFirstRoute();
        return;
    }
    // The shell is found through the QML engine of the context object. When there is none, the
    // call does nothing.
    if (ShellContext* shell = ShellContext::of(qmlEngine(context)))
        shell->popToFirstRoute();
}

} // namespace vantorel
