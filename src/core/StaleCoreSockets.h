#pragma once

#include <QString>

namespace vantorel {

// Removes the core sockets that earlier runs left in the folder when they were
// killed: files named like ours ("QlxSocket_<number>.sock") that are sockets
// of this user and that nothing listens on. Anything else stays, a socket a
// running app listens on among them. Returns how many went.
int removeStaleCoreSockets(const QString& folder);

// Whether the path is named like one of the core's sockets.
bool isCoreSocketName(const QString& fileName);

} // namespace vantorel
