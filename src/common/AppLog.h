#pragma once

// The app's own messages in the in-app log. The app controller installs a sink
// once it is marked initialised; the sink appends the entry (level, payload,
// current time) to the log list in place. Before that, messages are dropped.

#include "model/Enums.h"

#include <QString>

#include <functional>

namespace vantorel {

using AppLogSink = std::function<void(LogLevel level, const QString& payload)>;

// Installed on the user-interface thread; an empty sink drops messages again.
void setAppLogSink(AppLogSink sink);

// Hands "[APP] " + message to the sink, if one is installed.
void logAppMessage(const QString& message, LogLevel level = LogLevel::info);

} // namespace vantorel
