#include "pages/profiles/ProfilesPageServices.h"

namespace vantorel {

namespace {

ProfilesPageServices& stored()
{
    static ProfilesPageServices services;
    return services;
}

} // namespace

void ProfilesPageServices::setDefault(const ProfilesPageServices& services)
{
    stored() = services;
}

const ProfilesPageServices& ProfilesPageServices::defaults()
{
    return stored();
}

} // namespace vantorel
