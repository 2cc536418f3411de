#include "pages/main/monitors/MonitorPageServices.h"

#include "l10n/Localizer.h"

namespace vantorel {

namespace {

MonitorPageServices& stored()
{
    static MonitorPageServices services;
    return services;
}

} // namespace

l10n::Localizer& monitorTexts()
{
    static l10n::Localizer instance;
    return instance;
}

void MonitorPageServices::setDefault(const MonitorPageServices& services)
{
    stored() = services;
}

const MonitorPageServices& MonitorPageServices::defaults()
{
    return stored();
}

} // namespace vantorel
