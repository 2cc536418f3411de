/*
 * Stores the page's services with a QML engine and finds them again from an object, both through
 * EngineScoped.
 */
#include "pages/main/proxies/ProxiesPageServices.h"

#include "components/EngineScoped.h"

namespace vantorel {

void installProxiesPageServices(QQmlEngine& engine, ProxiesPageServices services)
{
    EngineScoped<ProxiesPageServices>::install(engine, std::move(services));
}

const ProxiesPageServices* proxiesPageServices(const QObject* object)
{
    return EngineScoped<ProxiesPageServices>::of(object);
}

} // namespace vantorel
