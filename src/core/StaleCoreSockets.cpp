#include "core/StaleCoreSockets.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vantorel {

namespace {

// Nobody accepts on it: a connect is refused at once (a listener with a full
// queue answers EAGAIN instead and is kept).
bool nobodyListens(const QByteArray& path)
{
    sockaddr_un address {};
    if (path.size() >= qsizetype(sizeof(address.sun_path)))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const int result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    const int error = errno;
    ::close(fd);
    return result != 0 && error == ECONNREFUSED;
}

} // namespace

bool isCoreSocketName(const QString& fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^QlxSocket_[0-9]{1,4}\\.sock$"));
    return pattern.match(fileName).hasMatch();
}

int removeStaleCoreSockets(const QString& folder)
{
    int removed = 0;
    const QStringList names = QDir(folder).entryList({ QStringLiteral("QlxSocket_*.sock") }, QDir::System | QDir::Files);
    for (const QString& name : names) {
        if (!isCoreSocketName(name))
            continue;
        const QByteArray path = QFile::encodeName(QDir(folder).filePath(name));
        struct stat info {};
        // lstat: a link named like ours is not ours.
        if (::lstat(path.constData(), &info) != 0 || !S_ISSOCK(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        if (nobodyListens(path) && ::unlink(path.constData()) == 0)
            ++removed;
    }
    return removed;
}

} // namespace vantorel
