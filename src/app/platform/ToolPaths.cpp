/*
 * Chooses how the two tools are named: absolute paths on macOS, bare names for a PATH lookup
 * elsewhere.
 */
#include "app/platform/ToolPaths.h"

namespace vantorel {

ToolPaths ToolPaths::platformDefault()
{
#if defined(Q_OS_MACOS)
    return ToolPaths { QStringLiteral("/usr/sbin/networksetup"), QStringLiteral("/sbin/route") };
#else
    return onPath();
#endif
}

ToolPaths ToolPaths::onPath()
{
    return ToolPaths { QStringLiteral("networksetup"), QStringLiteral("route") };
}

} // namespace vantorel
