#pragma once

#include <QUrl>
#include <QVariantMap>

class QObject;

namespace vantorel {

struct PanelPageServices;

enum class StorePage { web, online, purchase };

QUrl storePageSource(StorePage page);
// The shell opens the store pages and the order history through its routes.
void registerStoreRoutes();

// Pushes the page above the current one on the root navigator: through the
// panel services' push when the engine has one, else the shell's.
void pushStorePage(QObject* context, const PanelPageServices& services, StorePage page,
    const QVariantMap& properties = {});
// The root navigator back at its first route.
void popToFirstRoute(QObject* context, const PanelPageServices& services);

} // namespace vantorel
