/*
 * Stores the services under a QML engine and finds them again from an object, both through the
 * same EngineScoped type.
 */
#include "pages/main/monitors/MonitorPageServices.h"

#include "components/EngineScoped.h"

namespace vantorel {

void installMonitorPageServices(QQmlEngine& engine, MonitorPageServices services)
{
    EngineScoped<MonitorPageServices>::install(engine, std::move(services));
}

const MonitorPageServices* monitorPageServices(const QObject* object)
{
    return EngineScoped<MonitorPageServices>::of(object);
}

} // namespace vantorel
