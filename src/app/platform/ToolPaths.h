#pragma once

#include <QString>

namespace vantorel {

// Where the desktop-integration tools are started from. On macOS they are the
// system's own absolute paths, so nothing on PATH can stand in for them; on
// other systems (where only stand-ins exist) they are looked up on PATH.
struct ToolPaths final {
    QString networksetup;
    QString route;

    static ToolPaths platformDefault();
    // Bare names, resolved on PATH when each command starts.
    static ToolPaths onPath();
};

} // namespace vantorel
