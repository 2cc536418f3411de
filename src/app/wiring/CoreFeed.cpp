/*
 * Forwards the listener's calls to the config queue and the core service; only the config update
 * can suspend, since both log calls finish synchronously before returning.
 */
#include "app/wiring/CoreFeed.h"

#include "core/ConfigUpdateQueue.h"
#include "core/CoreService.h"

namespace vantorel {

CoreFeed::CoreFeed(ConfigUpdateQueue& updates, CoreService& service)
    : m_updates(updates)
    , m_service(service)
{
}

QCoro::Task<> CoreFeed::runConfigUpdate()
{
    QCoro::Task<> updating = m_updates.runConfigUpdate();
    co_await updating;
}

QCoro::Task<> CoreFeed::startLog()
{
    m_service.startLog();
    co_return;
}

QCoro::Task<> CoreFeed::stopLog()
{
    m_service.stopLog();
    co_return;
}

} // namespace vantorel
