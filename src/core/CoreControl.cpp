/*
 * Forwards each call to a collaborator held by reference, which must outlive this object, and
 * awaits its result.
 */
#include "core/CoreControl.h"

#include "core/ProxySession.h"
#include "core/SetupPipeline.h"

namespace vantorel {

CoreControl::CoreControl(SetupPipeline& pipeline, ProxySession& session)
    : m_pipeline(pipeline)
    , m_session(session)
{
}

QCoro::Task<QString> CoreControl::applyProfile(bool force, bool silent)
{
    // The flags swap places here: silent goes first. Both are bool, so no compiler error guards
    // the order.
    co_return co_await m_pipeline.applyProfile(silent, force);
}

QCoro::Task<void> CoreControl::updateRunningStatus(bool running, bool isInit)
{
    co_await m_session.updateRunningStatus(running, isInit);
}

QCoro::Task<void> CoreControl::updateGroups()
{
    co_await m_session.updateGroups();
}

} // namespace vantorel
