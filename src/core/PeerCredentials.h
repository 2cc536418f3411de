#pragma once

#include <QtGlobal>

#include <optional>

namespace vantorel {

// The process id of the peer of a connected Unix-domain socket, from the
// operating system; none when it cannot tell.
std::optional<qint64> peerProcessId(qintptr socketDescriptor);

} // namespace vantorel
