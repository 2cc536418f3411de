/*
 * Passes log lines to two replaceable sinks, one for diagnostics with a level and one for the
 * app's own log, and falls back to Qt's message functions while a sink is empty. info, warn and
 * error all go through diagnostic.
 */
#include "account/AccountLog.h"

#include <QDebug>

namespace vantorel::AccountLog {

namespace {

// A function-local static is built on first use, so static initialisers elsewhere may already log
// or set a sink.
DiagnosticSink& diagnosticSink()
{
    static DiagnosticSink sink;
    return sink;
}

AppSink& appSink()
{
    static AppSink sink;
    return sink;
}

} // namespace

void setDiagnosticSink(DiagnosticSink sink)
{
    diagnosticSink() = std::move(sink);
}

void setAppSink(AppSink sink)
{
    appSink() = std::move(sink);
}

void diagnostic(Level level, const QString& line)
{
    if (diagnosticSink()) {
        diagnosticSink()(level, line);
        return;
    }
    switch (level) {
    case Level::Info:
        qInfo().noquote() << line;
        break;
    case Level::Warn:
        qWarning().noquote() << line;
        break;
    case Level::Error:
        qCritical().noquote() << line;
        break;
    }
}

void info(const QString& line)
{
    diagnostic(Level::Info, line);
}

void warn(const QString& line)
{
    diagnostic(Level::Warn, line);
}

void error(const QString& line)
{
    diagnostic(Level::Error, line);
}

void app(const QString& line)
{
    if (appSink())
        appSink()(line);
    else
        qInfo().noquote() << line;
}

} // namespace vantorel::AccountLog
