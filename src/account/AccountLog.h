#pragma once

#include <QString>

#include <functional>

// Where the account layer's log lines go: the diagnostic log file (with a
// level) and the in-app log. The composition root connects both; until then
// lines go to Qt's message handler. Hosts appear in lines only masked, and no
// line ever carries a token, a password, a configuration or a whole answer.
namespace vantorel::AccountLog {

enum class Level { Info, Warn, Error };

using DiagnosticSink = std::function<void(Level, const QString&)>;
using AppSink = std::function<void(const QString&)>;

void setDiagnosticSink(DiagnosticSink sink);
void setAppSink(AppSink sink);

void diagnostic(Level level, const QString& line);
void info(const QString& line);
void warn(const QString& line);
void error(const QString& line);
// A line of the in-app log.
void app(const QString& line);

} // namespace vantorel::AccountLog
