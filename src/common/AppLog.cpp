/*
 * Keeps the sink in a function-local static, so even messages logged during static initialisation
 * find a constructed, empty function to test.
 */
#include "common/AppLog.h"

#include <QStringBuilder>

namespace vantorel {

namespace {
AppLogSink& sink()
{
    static AppLogSink instance;
    return instance;
}
} // namespace

void setAppLogSink(AppLogSink next)
{
    sink() = std::move(next);
}

void logAppMessage(const QString& message, LogLevel level)
{
    if (const AppLogSink& current = sink())
        current(level, u"[APP] " % message);
}

} // namespace vantorel
