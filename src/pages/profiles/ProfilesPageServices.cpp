/*
 * Hands a ProfilesPageServices value to a QML engine and looks it up again by engine or by
 * QObject, forwarding to EngineScoped; install must come before a lookup.
 */
#include "pages/profiles/ProfilesPageServices.h"

#include "components/EngineScoped.h"

namespace vantorel {

void installProfilesPageServices(QQmlEngine& engine, ProfilesPageServices services)
{
    EngineScoped<ProfilesPageServices>::install(engine, std::move(services));
}

const ProfilesPageServices* profilesPageServices(const QObject* object)
{
    return EngineScoped<ProfilesPageServices>::of(object);
}

const ProfilesPageServices* profilesPageServices(const QQmlEngine& engine)
{
    return EngineScoped<ProfilesPageServices>::of(engine);
}

} // namespace vantorel
