#pragma once

// The clock that the views' fixed delays wait on (a busy minimum, a delayed
// alert): the steady one, unless the engine was given another, as a test
// gives its ManualClock.

#include "common/Clock.h"
#include "components/EngineScoped.h"

namespace vantorel {

inline void installPageClock(QQmlEngine& engine, Clock& clock)
{
    EngineScoped<Clock*>::install(engine, &clock);
}

inline Clock& pageClockOf(const QQmlEngine* engine)
{
    Clock* const* installed = engine ? EngineScoped<Clock*>::of(*engine) : nullptr;
    return installed ? **installed : Clock::steady();
}

inline Clock& pageClockOf(const QObject* object)
{
    return pageClockOf(object ? qmlEngine(object) : nullptr);
}

} // namespace vantorel
