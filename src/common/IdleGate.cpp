/*
 * Starts a task unless under 30 seconds have passed since its last recorded start.
 */
#include "common/IdleGate.h"

namespace vantorel {

bool runIfIdleFor30s(IdleGate& owner, const std::function<void()>& task, qint64 nowMs)
{
    if (owner.lastRunMs && (nowMs - *owner.lastRunMs) / 1000 <= 29)
        return false;
    owner.lastRunMs = nowMs;
    task();
    return true;
}

} // namespace vantorel
