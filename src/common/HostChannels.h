#pragma once

#include <QString>

namespace vantorel::channels {

// Launch at login: answered by the host program.
inline QString launchAtStartup() { return QStringLiteral("launch_at_startup"); }
inline QString launchAtStartupIsEnabled() { return QStringLiteral("launchAtStartupIsEnabled"); }
inline QString launchAtStartupSetEnabled() { return QStringLiteral("launchAtStartupSetEnabled"); }
inline QString setEnabledValue() { return QStringLiteral("setEnabledValue"); }

// Quit hand-over: the host sends, the app answers.
inline QString windowExt() { return QStringLiteral("window_ext"); }
inline QString shouldTerminate() { return QStringLiteral("shouldTerminate"); }
inline QString taskbarCreated() { return QStringLiteral("taskbarCreated"); }

} // namespace vantorel::channels
