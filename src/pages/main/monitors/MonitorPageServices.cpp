#include "pages/main/monitors/MonitorPageServices.h"


namespace vantorel {

namespace {

MonitorPageServices& stored()
{
    static MonitorPageServices services;
    return services;
}

} // namespace

void MonitorPageServices::setDefault(const MonitorPageServices& services)
{
    stored() = services;
}

const MonitorPageServices& MonitorPageServices::defaults()
{
    return stored();
}

} // namespace vantorel
