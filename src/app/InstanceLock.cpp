/*
 * Keeps one holder per home folder through a file lock and lets a later launch pass its arguments
 * to that holder. acquireInstanceLock takes the lock and keeps it in m_fd until destruction.
 * notifyRunningInstance writes the launch arguments as JSON into the activation folder. In the
 * holder, watchActivation notices the change, lets it settle, then reads and deletes the file and
 * runs the callback. Failures along the way are logged, not thrown.
 */
#include "app/InstanceLock.h"

#include "common/DebugLogFile.h"
#include "common/Json.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantorel {

namespace {

// Reads errno as it stands, so it belongs right after the failed call, before another one can
// change it.
QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// The folder exists afterwards and only the user can enter it.
bool makePrivateDir(const QString& path, QString* error)
{
    // mkpath also succeeds for a folder that already exists, so its permissions are set anew on
    // each call.
    if (!QDir().mkpath(path)) {
        *error = QStringLiteral("cannot create ") + path;
        return false;
    }
    if (!QFile::setPermissions(path, kOwnerOnly)) {
        *error = QStringLiteral("cannot restrict ") + path;
        return false;
    }
    return true;
}

} // namespace

InstanceLock::InstanceLock(QString homeDir, DebugLogFile* log, QObject* parent)
    : QObject(parent)
    , m_homeDir(std::move(homeDir))
    , m_log(log)
{
}

InstanceLock::~InstanceLock()
{
    // Closing the descriptor releases the lock; a negative value means that none is held.
    if (m_fd >= 0)
        ::close(m_fd);
}

DebugLogFile& InstanceLock::log() const
{
    return m_log ? *m_log : DebugLogFile::instance();
}

QString InstanceLock::lockFilePath() const
{
    return QDir(m_homeDir).filePath(QStringLiteral("Qlx.lock"));
}

QString InstanceLock::activationDirPath() const
{
    return QDir(m_homeDir).filePath(QStringLiteral("activate"));
}

QString InstanceLock::activationFilePath() const
{
    return QDir(activationDirPath()).filePath(QStringLiteral("launch"));
}

InstanceLockResult InstanceLock::acquireInstanceLock()
{
    // Repeated calls must not reopen the file: with process-bound locks, closing any descriptor of
    // it would drop the lock already held.
    if (m_fd >= 0)
        return InstanceLockResult::acquired;
    const QByteArray path = QFile::encodeName(lockFilePath());
    // The lock counts, not the file's existence, so a file left by a crash blocks nobody.
    // O_CLOEXEC keeps programs started from here from inheriting the descriptor and holding the
    // lock beyond this process.
    const int fd = ::open(path.constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        log().logError(QStringLiteral("[lock] cannot create or open the instance lock file: ") + errnoText());
        return InstanceLockResult::failed;
    }
    // Zeroed as a whole, because the open-file variant of the lock requires l_pid to be 0.
    struct flock request {};
    request.l_type = F_WRLCK;
    request.l_whence = SEEK_SET;
    request.l_start = 0;
    request.l_len = 0; // the whole file, however long it grows
#ifdef F_OFD_SETLK
    // Bound to this open file rather than to the process, so that a second
    // lock in the same process (tests) is refused as another process's would be.
    const int command = F_OFD_SETLK;
#else
    const int command = F_SETLK;
#endif
    // Both commands return at once when the lock is taken, so a second launch does not hang here.
    if (::fcntl(fd, command, &request) != 0) {
        log().logWarning(QStringLiteral("[lock] instance lock is held by another instance: ") + errnoText());
        ::close(fd);
        return InstanceLockResult::heldByOther;
    }
    m_fd = fd;
    return InstanceLockResult::acquired;
}

void InstanceLock::notifyRunningInstance()
{
    QString error;
    if (!makePrivateDir(activationDirPath(), &error)) {
        log().logWarning(QStringLiteral("[lock] notify running instance failed: ") + error);
        return;
    }
    // Launch arguments a and b become {"args":["a","b"]}, the form that parseActivation expects.
    Json args = Json::array();
    for (const QString& arg : m_launchArgs)
        args.push_back(json::toStdString(arg));
    Json object = Json::object();
    object["args"] = std::move(args);
    // The file appears under its final name only at commit, so the watching instance does not read
    // half of it.
    QSaveFile file(activationFilePath());
    if (!file.open(QIODevice::WriteOnly)) {
        log().logWarning(QStringLiteral("[lock] notify running instance failed: ") + file.errorString());
        return;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QByteArray::fromStdString(object.dump()));
    if (!file.commit())
        log().logWarning(QStringLiteral("[lock] notify running instance failed: ") + file.errorString());
}

void InstanceLock::watchActivation(std::function<void(QStringList)> callback)
{
    // A new call replaces the earlier watch; deleting the watcher drops its connections as well.
    delete m_watcher;
    m_watcher = nullptr;
    m_callback = std::move(callback);
    QString error;
    if (!makePrivateDir(activationDirPath(), &error)) {
        log().logWarning(QStringLiteral("[lock] activation watch unavailable: ") + error);
        return;
    }
    // A file left by a launch that came while no first process ran is stale.
    if (QFile::exists(activationFilePath()) && !QFile::remove(activationFilePath())) {
        log().logWarning(QStringLiteral("[lock] activation watch unavailable: cannot delete ") + activationFilePath());
        return;
    }
    m_watcher = new QFileSystemWatcher(this);
    if (!m_watcher->addPath(activationDirPath())) {
        log().logWarning(QStringLiteral("[lock] activation watch unavailable: cannot watch ") + activationDirPath());
        delete m_watcher;
        m_watcher = nullptr;
        return;
    }
    // The timer outlives a replaced watcher and is connected once, so a repeated watch does not
    // read twice per timeout.
    if (!m_settleTimer) {
        m_settleTimer = new QTimer(this);
        m_settleTimer->setSingleShot(true);
        connect(m_settleTimer, &QTimer::timeout, this, &InstanceLock::readActivation);
    }
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &InstanceLock::onFolderChanged);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &InstanceLock::onFolderChanged);
}

void InstanceLock::onFolderChanged()
{
    // Deleting the file in readActivation changes the folder too; this check keeps that from
    // starting another round.
    if (!QFile::exists(activationFilePath()))
        return;
    // Rewrites of an existing file show up on the file, not on the folder.
    if (m_watcher && !m_watcher->files().contains(activationFilePath()))
        m_watcher->addPath(activationFilePath());
    // Starting a running timer restarts it, so a burst of changes leads to one read after the last
    // of them.
    m_settleTimer->start(m_settle);
}

void InstanceLock::readActivation()
{
    QStringList args;
    QFile file(activationFilePath());
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            log().logWarning(QStringLiteral("[lock] read activation failed: ") + file.errorString());
        } else {
            const QByteArray text = file.readAll();
            file.close();
            // Removed before the callback runs, so the same launch is not reported again by a
            // later change.
            if (!file.remove())
                log().logWarning(QStringLiteral("[lock] read activation failed: ") + file.errorString());
            args = parseActivation(text);
        }
    }
    log().debugLogInfo(QStringLiteral("[lock] activated by another launch args=") + QString::number(args.size()));
    // Runs even when the file was gone or unreadable, with an empty list: the launch still counts
    // as an activation.
    if (m_callback)
        m_callback(args);
}

QStringList InstanceLock::parseActivation(const QByteArray& text)
{
    QStringList args;
    // With exceptions turned off, malformed text gives a value that is not an object, so the
    // result is an empty list.
    const Json parsed = Json::parse(text.toStdString(), nullptr, false);
    if (!parsed.is_object() || !parsed.contains("args") || !parsed["args"].is_array())
        return args;
    // An item that is not a string is kept as its JSON text: ["a", 5] gives "a" and "5".
    for (const Json& item : parsed["args"])
        args.append(item.is_string() ? json::toQString(item.get<std::string>()) : json::toQString(item.dump()));
    return args;
}

} // namespace vantorel
