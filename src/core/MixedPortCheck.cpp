/*
 * Frees the configured mixed port before a core start, or picks a substitute for the run.
 * ensureMixedPortFree probes the port, asks lsof who listens on it and sorts out the owners whose
 * executable resolves to our core. Those get SIGTERM and, if the port is still held after a wait,
 * SIGKILL, with the pid's executable looked up afresh before each signal. If the port stays taken,
 * the next free one goes to the session provider and the stored setting is not written.
 */
#include "core/MixedPortCheck.h"

#include "common/CommandRunner.h"
#include "common/DebugLogFile.h"
#include "core/CoreError.h"
#include "core/CoreLatch.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QCoroTimer>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QRegularExpression>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>

#include <csignal>
#include <exception>
#include <limits>

#include <sys/types.h>

using namespace Qt::StringLiterals;

namespace vantorel {

namespace {

constexpr qint64 kHighestPort = 65535;

// kill() takes 0 and negative numbers as process groups or as every process it may signal, so
// these must not get through. The upper bound keeps the cast to pid_t from turning a large number
// into some other pid.
bool isValidPid(qint64 pid)
{
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max();
}

// True means the signal was accepted, not that the process has ended; callers poll the port to
// learn that.
bool sendSignal(qint64 pid, int signal)
{
    if (!isValidPid(pid))
        return false;
    return ::kill(static_cast<pid_t>(pid), signal) == 0;
}

// The absolute, normalised form of a path; through symbolic links when it exists.
QString comparablePath(const QString& path)
{
    const QFileInfo info(path);
    // Empty when the file does not exist, for instance a running program whose file was removed;
    // the cleaned absolute path then stands in.
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    return QDir::cleanPath(info.absoluteFilePath());
}

// The executable of a process from /proc; none when it cannot be read (gone,
// another user's process).
std::optional<QString> procExecutable(qint64 pid)
{
    QString target = QFile::symLinkTarget(u"/proc/"_s + QString::number(pid) + u"/exe"_s);
    if (target.isEmpty())
        return std::nullopt;
    // A process whose executable was replaced on disk since it started.
    static const QString deleted = u" (deleted)"_s;
    // Linux adds this suffix to the link target. Without the cut, an old core still running after
    // its file was replaced would not match the core's path.
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    return target;
}

} // namespace

MixedPortCheck::ProcessNaming MixedPortCheck::defaultNaming()
{
#ifdef Q_OS_LINUX
    return ProcessNaming::processFileSystem;
#else
    return ProcessNaming::ps;
#endif
}

MixedPortCheck::MixedPortCheck(
    StateProvider<ClashConfig>& patch, StateProvider<std::optional<qint64>>& sessionMixedPort, Options options)
    : m_patch(patch)
    , m_sessionMixedPort(sessionMixedPort)
    , m_options(std::move(options))
{
}

DebugLogFile& MixedPortCheck::debugLog() const
{
    return m_options.debugLog ? *m_options.debugLog : DebugLogFile::instance();
}

QCoro::Task<> MixedPortCheck::ensureMixedPortFree()
{
    try {
        // Cleared first, so a substitute from an earlier start does not outlive its cause. The
        // early returns below leave it empty, which means the setting's port is used.
        m_sessionMixedPort.set(std::nullopt);
        const qint64 port = m_patch.value().mixedPort;
        const bool free = co_await isPortFree(port);
        if (free)
            co_return;

        const QList<PortOwner> owners = co_await findPortOwners(port);
        QList<PortOwner> cores;
        for (const PortOwner& owner : owners)
            if (isLeftoverCore(owner))
                cores.append(owner);

        // Foreign owners alone are not waited for.
        if (!cores.isEmpty() || owners.isEmpty()) {
            // A core that is already shutting down may let go by itself, and an unknown owner may
            // be gone soon, so both get one wait before anything stronger.
            if (co_await waitPortFree(port))
                co_return;
        }

        if (!cores.isEmpty()) {
            const QString portText = QString::number(port);
            for (const PortOwner& core : std::as_const(cores)) {
                // The pid may have been taken by another process meanwhile.
                const bool ours = co_await isStillLeftoverCore(core);
                // The recheck comes first in the condition, so a pid that is no longer our core
                // gets no signal; the log then says "failed" too.
                const bool sent = ours && terminateProcess(core.pid);
                debugLog().logWarning(u"[E-PORT-01] mixed port "_s + portText + u" held by a leftover core ("_s
                    + core.toString() + u"), terminate "_s + (sent ? u"sent"_s : u"failed"_s));
            }
            if (co_await waitPortFree(port))
                co_return;
            // Reached only when the port is still busy a full wait after SIGTERM. The pids are
            // checked again because that wait gave them time to be reused.
            for (const PortOwner& core : std::as_const(cores)) {
                const bool ours = co_await isStillLeftoverCore(core);
                const bool sent = ours && killProcess(core.pid);
                debugLog().logWarning(u"[E-PORT-01] leftover core ("_s + core.toString() + u") still holds mixed port "_s
                    + portText + u", kill "_s + (sent ? u"sent"_s : u"failed"_s));
            }
            if (co_await waitPortFree(port))
                co_return;
        }

        QStringList ownerTexts;
        for (const PortOwner& owner : owners)
            ownerTexts.append(owner.toString());
        const QString ownersText = owners.isEmpty() ? u"owner unknown"_s : ownerTexts.join(u", "_s);

        // With port 7890 and the default width of 30 this tries 7891 to 7920.
        const std::optional<qint64> replacement = co_await findFreePortAfter(port + 1);
        // The session port stays empty here, so the start goes on with the port of the setting.
        if (!replacement) {
            debugLog().logError(u"[E-PORT-01] mixed port "_s + QString::number(port) + u" in use ("_s + ownersText
                + u") and no free port found after it"_s);
            co_return;
        }
        debugLog().logWarning(u"[E-PORT-01] mixed port "_s + QString::number(port) + u" in use ("_s + ownersText
            + u"), using "_s + QString::number(*replacement) + u" for this session (setting stays "_s
            + QString::number(port) + u')');
        m_sessionMixedPort.set(*replacement);
    } catch (const std::exception& error) {
        debugLog().logWarning(u"[core] mixed port check failed, continuing: "_s + QString::fromUtf8(error.what()));
    } catch (...) {
        debugLog().logWarning(u"[core] mixed port check failed, continuing: unknown error"_s);
    }
}

QCoro::Task<QList<PortOwner>> MixedPortCheck::findPortOwners(qint64 port)
{
    QList<qint64> pids;
    try {
        // -nP keeps hosts and ports numeric, the LISTEN filter leaves out mere clients of the
        // port, and -Fp prints one field a line, with a pid as "p1234".
        const QStringList arguments { u"-nP"_s, u"-iTCP:"_s + QString::number(port), u"-sTCP:LISTEN"_s, u"-Fp"_s };
        const QString output = co_await runCommand(u"lsof"_s, arguments);
        QSet<qint64> seen;
        for (const QString& line : output.split(u'\n')) {
            if (!line.startsWith(u'p'))
                continue;
            bool ok = false;
            const qint64 pid = line.mid(1).trimmed().toLongLong(&ok);
            // The set drops repeated pids while the list keeps the order in which lsof gave them.
            if (ok && isValidPid(pid) && !seen.contains(pid)) {
                seen.insert(pid);
                pids.append(pid);
            }
        }
    } catch (...) {
        // A missing or timed-out lsof looks like an unknown owner: the caller waits once, signals
        // nobody and then looks for another port.
        co_return QList<PortOwner>();
    }
    if (pids.isEmpty())
        co_return QList<PortOwner>();

    QHash<qint64, QString> names;
    try {
        names = co_await processNames(pids);
    } catch (...) {
        // The owners are still reported by pid, but without an executable none of them can count
        // as our core.
        names.clear();
    }
    QList<PortOwner> owners;
    for (qint64 pid : std::as_const(pids)) {
        PortOwner owner { pid, std::nullopt };
        if (names.contains(pid))
            owner.exe = names.value(pid);
        owners.append(owner);
    }
    co_return owners;
}

QCoro::Task<QHash<qint64, QString>> MixedPortCheck::processNames(QList<qint64> pids)
{
    QHash<qint64, QString> names;
    if (m_options.naming == ProcessNaming::processFileSystem) {
        // A pid whose link cannot be read is left out of the map, so its owner ends up without an
        // executable.
        for (qint64 pid : std::as_const(pids))
            if (const auto exe = procExecutable(pid))
                names.insert(pid, *exe);
        co_return names;
    }
    QStringList pidTexts;
    for (qint64 pid : std::as_const(pids))
        pidTexts.append(QString::number(pid));
    // The empty headings after "pid=" and "comm=" suppress the header line.
    const QStringList arguments { u"-o"_s, u"pid=,comm="_s, u"-p"_s, pidTexts.join(u',') };
    const QString output = co_await runCommand(u"ps"_s, arguments);
    // The second group takes the rest of the line, so a path with spaces stays whole: "512 /opt/My
    // App/core" gives 512 and "/opt/My App/core".
    static const QRegularExpression pattern(u"^(\\d+)\\s+(.+)$"_s);
    for (const QString& line : output.split(u'\n')) {
        const QRegularExpressionMatch match = pattern.match(line.trimmed());
        if (!match.hasMatch())
            continue;
        bool ok = false;
        const qint64 pid = match.captured(1).toLongLong(&ok);
        if (ok)
            names.insert(pid, match.captured(2).trimmed());
    }
    co_return names;
}

bool MixedPortCheck::isLeftoverCore(const PortOwner& owner) const
{
    // Every doubt in this method answers false, since a true answer lets the process be ended.
    if (!owner.exe || owner.exe->isEmpty() || m_options.coreExecutablePath.isEmpty())
        return false;
    // A bare or relative name (what a cut-short ps gives) says nothing of
    // where the program lies; read against our own folder it would pass for
    // our core, and a stranger's process would be ended.
    if (QDir::isRelativePath(*owner.exe))
        return false;
    // Empty when our own executable is not on disk; nothing can then be matched.
    const QString core = QFileInfo(m_options.coreExecutablePath).canonicalFilePath();
    if (core.isEmpty())
        return false;
    return comparablePath(*owner.exe) == core;
}

// Looks the pid up again, so a pid now used by another program shows a different path. A failed
// lookup counts as no. The owner is taken by value because the coroutine needs it after
// suspending.
QCoro::Task<bool> MixedPortCheck::isStillLeftoverCore(PortOwner owner)
{
    QHash<qint64, QString> names;
    try {
        const QList<qint64> pids { owner.pid };
        names = co_await processNames(pids);
    } catch (...) {
        co_return false;
    }
    if (!names.contains(owner.pid))
        co_return false;
    co_return isLeftoverCore(PortOwner { owner.pid, names.value(owner.pid) });
}

// Probes twice on the loopback address. Connecting finds a live listener; binding finds what
// connecting misses, such as a socket that is bound but not listening, or a port this user may not
// bind. The port is free only if nobody answers and the bind succeeds.
QCoro::Task<bool> MixedPortCheck::isPortFree(qint64 port)
{
    if (port <= 0 || port > kHighestPort)
        co_return false;
    {
        // A refused connection settles at once; only a silent one waits the limit.
        QTcpSocket socket;
        CoreLatch settled;
        QObject::connect(&socket, &QTcpSocket::connected, &settled, &CoreLatch::fire);
        QObject::connect(&socket, &QTcpSocket::errorOccurred, &settled, [&settled] { settled.fire(); });
        socket.connectToHost(QHostAddress(QHostAddress::LocalHost), quint16(port));
        // The socket may settle before this point, and awaiting a signal already sent would wait
        // out the whole second.
        if (!settled.isFired())
            co_await qCoro(&settled, &CoreLatch::fired, std::chrono::milliseconds(1000));
        if (socket.state() == QAbstractSocket::ConnectedState) {
            socket.abort();
            co_return false;
        }
        socket.abort();
    }
    QTcpServer server;
    const bool bound = server.listen(QHostAddress(QHostAddress::LocalHost), quint16(port));
    // Closed at once so that the core can bind the port itself; the answer holds for this moment
    // only.
    server.close();
    co_return bound;
}

// Probes before looking at the deadline, so even a wait of zero tries once.
QCoro::Task<bool> MixedPortCheck::waitPortFree(qint64 port)
{
    const QDeadlineTimer deadline(m_options.freeWait);
    while (true) {
        if (co_await isPortFree(port))
            co_return true;
        if (deadline.hasExpired())
            co_return false;
        co_await QCoro::sleepFor(m_options.pollInterval);
    }
}

QCoro::Task<std::optional<qint64>> MixedPortCheck::findFreePortAfter(qint64 first)
{
    for (int offset = 0; offset < m_options.searchWidth; ++offset) {
        const qint64 port = first + offset;
        // From 65530 only six ports are tried, whatever the width.
        if (port > kHighestPort)
            break;
        if (co_await isPortFree(port))
            co_return port;
    }
    co_return std::nullopt;
}

// SIGTERM can be handled, which gives the core a chance to shut down in order; SIGKILL cannot be.
bool MixedPortCheck::terminateProcess(qint64 pid)
{
    return sendSignal(pid, SIGTERM);
}

bool MixedPortCheck::killProcess(qint64 pid)
{
    return sendSignal(pid, SIGKILL);
}

QCoro::Task<QString> MixedPortCheck::runCommand(QString program, QStringList arguments)
{
    const CommandResult result = co_await CommandRunner::run(program, arguments, m_options.commandTimeLimit);
    // The exit code is not looked at, because lsof also exits with an error when it finds no
    // listener.
    if (!result.started)
        throw CoreError(program + u": "_s + result.error);
    if (result.timedOut)
        throw CoreError(program + u" timed out"_s);
    co_return result.standardOutput;
}

} // namespace vantorel
