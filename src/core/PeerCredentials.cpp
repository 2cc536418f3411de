/*
 * Asks the kernel which process holds the other end of a connected Unix-domain socket, using the
 * socket option that each supported platform has for it. A failed call, a pid that is not positive
 * or another platform gives nullopt.
 */
#include "core/PeerCredentials.h"

#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>

#if defined(Q_OS_MACOS)
#include <sys/ucred.h>
#endif

namespace vantorel {

std::optional<qint64> peerProcessId(qintptr socketDescriptor)
{
    if (socketDescriptor < 0)
        return std::nullopt;
#if defined(Q_OS_LINUX)
    ucred credentials {};
    socklen_t length = sizeof(credentials);
    // The struct starts zeroed, so a pid left unfilled is rejected as well.
    if (getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0
        || length != sizeof(credentials) || credentials.pid <= 0)
        return std::nullopt;
    return qint64(credentials.pid);
#elif defined(Q_OS_MACOS)
    pid_t pid = 0;
    socklen_t length = sizeof(pid);
    if (getsockopt(int(socketDescriptor), SOL_LOCAL, LOCAL_PEERPID, &pid, &length) != 0 || pid <= 0)
        return std::nullopt;
    return qint64(pid);
#else
    return std::nullopt;
#endif
}

} // namespace vantorel
