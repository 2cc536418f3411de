#pragma once

#include "app/platform/TrayIcon.h"

#include <memory>

namespace vantorel {

// The platform's tray through QSystemTrayIcon. It needs the Qt Widgets module
// and a QApplication; without either (or without a tray, as under the offscreen
// platform) there is none.
std::unique_ptr<TrayIcon> createSystemTrayIcon();

} // namespace vantorel
