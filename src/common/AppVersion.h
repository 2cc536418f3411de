#pragma once

#include <QString>

namespace vantorel {

// The package version of the app, as the build gives it ("1.0.0").
QString appVersion();
// The product name used for the window, log files and the login item.
QString productName();

} // namespace vantorel
