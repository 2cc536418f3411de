/*
 * Forwards to EngineScoped, which stores the services with a QML engine and finds them again from
 * an object.
 */
#include "pages/main/MainPageServices.h"

#include "components/EngineScoped.h"

namespace vantorel {

void installMainPageServices(QQmlEngine& engine, const MainPageServices& services)
{
    EngineScoped<MainPageServices>::install(engine, services);
}

const MainPageServices* mainPageServices(const QObject* object)
{
    return EngineScoped<MainPageServices>::of(object);
}

} // namespace vantorel
