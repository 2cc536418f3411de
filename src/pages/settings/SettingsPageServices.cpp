#include "pages/settings/SettingsPageServices.h"

#include "components/EngineScoped.h"

namespace vantorel {

void installSettingsPageServices(QQmlEngine& engine, SettingsPageServices services)
{
    EngineScoped<SettingsPageServices>::install(engine, std::move(services));
}

const SettingsPageServices* settingsPageServices(const QObject* object)
{
    return EngineScoped<SettingsPageServices>::of(object);
}

} // namespace vantorel
