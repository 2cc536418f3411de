/*
 * Keeps the settings controller and the settings services per QML engine, so pages find what was
 * installed for their own engine. The controller is stored inside a small struct, which gives it a
 * slot type of its own.
 */
#include "pages/settings/SettingsPageServices.h"

#include "components/EngineScoped.h"

namespace vantorel {

namespace {
struct SettingsPageController {
    AppController* controller = nullptr;
};
} // namespace

void installSettingsPageController(QQmlEngine& engine, AppController* controller)
{
    EngineScoped<SettingsPageController>::install(engine, SettingsPageController { controller });
}

AppController* settingsPageController(const QQmlEngine* engine)
{
    const SettingsPageController* found = engine ? EngineScoped<SettingsPageController>::of(*engine) : nullptr;
    // Null covers three cases alike: no engine, nothing installed, and a null controller
    // installed.
    return found ? found->controller : nullptr;
}

void installSettingsPageServices(QQmlEngine& engine, SettingsPageServices services)
{
    EngineScoped<SettingsPageServices>::install(engine, std::move(services));
}

const SettingsPageServices* settingsPageServices(const QObject* object)
{
    return EngineScoped<SettingsPageServices>::of(object);
}

} // namespace vantorel
