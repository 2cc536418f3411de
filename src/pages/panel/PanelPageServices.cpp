#include "pages/panel/PanelPageServices.h"

#include "components/EngineScoped.h"
#include "pages/panel/auth/LoginHandoff.h"
#include "pages/panel/home/ProxyFamilies.h"
#include "pages/panel/invites/InviteRoutes.h"
#include "shell/PageRoutes.h"
#include "pages/panel/store/StoreRoutes.h"
#include "pages/panel/more/MorePages.h"

namespace vantorel {

void installPanelPageServices(QQmlEngine& engine, PanelPageServices services)
{
    if (!services.handoff)
        services.handoff = std::make_shared<LoginHandoff>(services.finishLogin);
    if (!services.families && services.container)
        services.families = std::make_shared<ProxyFamilies>(*services.container);
    EngineScoped<PanelPageServices>::install(engine, std::move(services));
    // The account page's Invite Friends opens the invites page by its shell route.
    setShellRouteSource(ShellRoute::invitesPage, invitesPageSource());
    // The shell opens the store and the order history through its routes.
    registerStoreRoutes();
    // The More tab and the update dialog are the panel's views of the shell.
    registerMorePages();
}

const PanelPageServices* panelPageServices(const QObject* object)
{
    return EngineScoped<PanelPageServices>::of(object);
}

} // namespace vantorel
