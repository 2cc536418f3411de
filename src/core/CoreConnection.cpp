/*
 * Runs the core as a child process and exchanges lines of JSON with it over a local socket. The
 * constructor binds the socket, startCore() launches the process and waits for it to connect back,
 * and acceptConnection() admits one connection from that process. A SocketLink on its own thread
 * reads, splits and decodes the lines, then posts them to this object's thread, where replies
 * settle waiting requests by id and events leave as signals. The time limits of all requests share
 * one timer.
 */
#include "core/CoreConnection.h"
#include "core/StaleCoreSockets.h"

#include "common/AppLog.h"
#include "common/ChildProcesses.h"
#include "common/DebugLogFile.h"
#include "common/Identifiers.h"
#include "core/PeerCredentials.h"
#include "model/protocol/Action.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QCoroTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTimer>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vantorel {

// One request waiting for its answer. Both the pending table and the coroutine in invokeReply()
// hold it, so it stays valid for the waiter after the table has dropped it.
struct CoreConnection::PendingRequest {
    CoreLatch latch;
    std::optional<ActionResult> reply;

    // The first call wins, so a reply that comes after the time limit changes nothing. The value
    // is stored before the latch fires, so whoever the latch wakes finds it in place; an empty
    // value means that no answer came.
    void settle(std::optional<ActionResult> value)
    {
        if (latch.isFired())
            return;
        reply = std::move(value);
        latch.fire();
    }
};

// The app's side of one connection of the core.
struct CoreConnection::ConnectionState {
    // Lives on the link thread; told what to do by queued calls only.
    SocketLink* link = nullptr;
    // Ended: what its link still delivers is dropped.
    bool done = false;
};

// The socket of one connection, read, split into lines and decoded on the
// link thread: a reply of megabytes costs the event loop one queued call.
// Lines reach the owner in the order read, and the end after the last line.
class CoreConnection::SocketLink final : public QObject {
public:
    SocketLink(CoreConnection* owner, std::shared_ptr<ConnectionState> state, qsizetype longLine)
        : m_owner(owner)
        , m_state(std::move(state))
        , m_longLine(longLine)
    {
    }

    // Runs on the link thread through a queued call, and takes over the descriptor from
    // acceptConnection().
    void open(qintptr descriptor)
    {
        // Created here and not in the constructor, because a socket belongs to the thread that
        // creates it and the constructor runs on the owner's thread.
        m_socket = new QLocalSocket(this);
        connect(m_socket, &QLocalSocket::readyRead, this, [this] { read(false); });
        connect(m_socket, &QLocalSocket::disconnected, this, [this] { read(true); });
        if (!m_socket->setSocketDescriptor(descriptor, QLocalSocket::ConnectedState, QIODevice::ReadWrite)) {
            ::close(int(descriptor));
            // The owner has already recorded this connection, so the failure is reported as an end
            // of stream to make it let go.
            read(true);
            return;
        }
        // Reads once by hand, because bytes or a hang-up that came before the signals were
        // connected may not be announced again.
        read(m_socket->state() != QLocalSocket::ConnectedState);
    }
    void write(const QByteArray& bytes)
    {
        // Writes that were queued before the end became known are dropped here; their requests are
        // settled by the owner.
        if (!m_ended)
            m_socket->write(bytes);
    }
    // The owner let the connection go: nothing more is read or delivered.
    void close()
    {
        m_ended = true;
        if (m_socket) {
            // abort() can emit disconnected, which would otherwise lead back into read().
            m_socket->disconnect(this);
            m_socket->abort();
        }
        deleteLater();
    }

private:
    void read(bool streamEnded);
    void splitLines(bool streamEnded);
    void take(QByteArray bytes) { m_lines.push_back(readCoreLine(bytes)); }

    // Only posted to: the owner ends this thread before it goes.
    CoreConnection* m_owner;
    // Only handed along by the link. The done flag is written and read on the owner's thread, so
    // it needs no lock.
    std::shared_ptr<ConnectionState> m_state;
    // A line of at least this length at the start of the buffer is moved out instead of copied.
    qsizetype m_longLine;
    QLocalSocket* m_socket = nullptr;
    // Bytes received that no line end has completed yet.
    QByteArray m_buffer;
    // A line ended at a carriage return at the end of a chunk: a line feed
    // that starts the next chunk belongs to it.
    bool m_skipLineFeed = false;
    // The buffer's first bytes that hold no line end: a long line arriving
    // in many chunks is scanned once, not once per chunk.
    qsizetype m_scanned = 0;
    // Set at the end of the stream or by close(); after that read() and write() do nothing.
    bool m_ended = false;
    std::vector<CoreLine> m_lines;
};

namespace {

// Hands each connection over as its descriptor: it is checked and then read
// on the link thread, never by a socket of this thread.
class CoreSocketServer final : public QLocalServer {
public:
    using QLocalServer::QLocalServer;
    std::function<void(qintptr)> accept;

protected:
    void incomingConnection(quintptr descriptor) override { accept(qintptr(descriptor)); }
};

QString clockTime(const QDateTime& time)
{
    return time.toString(u"HH:mm:ss.zzz"_s);
}

// One decimal place: 12340 ms becomes 12.3.
QString secondsText(qint64 milliseconds)
{
    return QString::number(double(milliseconds) / 1000.0, 'f', 1);
}

// Whole seconds are shown as such: 5000 ms gives 5s, while 1500 ms stays 1500ms.
QString limitText(std::chrono::milliseconds limit)
{
    const auto ms = limit.count();
    if (ms % 1000 == 0)
        return QString::number(ms / 1000) + u's';
    return QString::number(ms) + u"ms"_s;
}

} // namespace

QString CoreConnection::coreSocketPath()
{
    // Chosen once per process, so every later call returns the same path. The number lies between
    // 0 and 9999.
    static const QString path
        = u"/tmp/QlxSocket_"_s + QString::number(QRandomGenerator::global()->bounded(10000)) + u".sock"_s;
    return path;
}

QString CoreConnection::coreExecutablePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(u"QlxCore"_s);
}

CoreConnection::CoreConnection()
    : CoreConnection(Options {})
{
}

CoreConnection::CoreConnection(Options options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_disconnected(std::make_shared<CoreLatch>())
    , m_deadlineTimer(new QTimer(this))
{
    m_clock.start();
    // One timer serves all requests; it is armed for the earliest deadline and armed again each
    // time it fires.
    m_deadlineTimer->setSingleShot(true);
    m_deadlineTimer->setTimerType(Qt::PreciseTimer);
    connect(m_deadlineTimer, &QTimer::timeout, this, &CoreConnection::runDueDeadlines);
    // A run that was killed left its socket behind.
    const QFileInfo socket(m_options.socketPath);
    if (isCoreSocketName(socket.fileName()))
        removeStaleCoreSockets(socket.absolutePath());
    startBind();
}

CoreConnection::~CoreConnection()
{
    // The links post to this object, so their thread has to end first. Only then are the waiting
    // callers released and the processes killed.
    stopLinkThread();
    failPendingRequests();
    // Terminated cores that have not gone yet, and the current one.
    const auto processes = findChildren<QProcess*>();
    for (QProcess* process : processes) {
        // Keeps onCoreExit() and readProcessOutput() from being called while the object is being
        // destroyed.
        process->disconnect(this);
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(int(m_options.limits.exitWait.count()));
        }
    }
}

DebugLogFile& CoreConnection::debugLog() const
{
    return m_options.debugLog ? *m_options.debugLog : DebugLogFile::instance();
}

// ---- binding

void CoreConnection::startBind()
{
    // Set before the call: bindIpcSocket() runs at once up to its first wait, so an attempt that
    // succeeds immediately has already changed the state when it returns.
    m_bindState = BindState::binding;
    bindIpcSocket();
}

QCoro::Task<> CoreConnection::bindIpcSocket()
{
    QPointer<CoreConnection> self(this);
    QString lastError;
    for (int attempt = 1; attempt <= m_options.limits.bindAttempts; ++attempt) {
        const QString path = m_options.socketPath;
        const QFileInfo existing(path);
        // exists() follows links and is false for a dangling one, so links are asked about
        // separately. A directory at this path is left alone, and listen() then fails on it.
        if (existing.exists() || existing.isSymLink()) {
            if (!existing.isDir())
                QFile::remove(path);
        }
        auto* server = new CoreSocketServer(this);
        // Only the user may open the socket: it carries the file key.
        server->setSocketOptions(QLocalServer::UserAccessOption);
        if (server->listen(path)) {
            // Qt leaves the owner's execute bit; a socket needs read and write only.
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
            // No wait lies between listen() and this line, so the event loop cannot deliver a
            // connection before the handler is set.
            server->accept = [this](qintptr descriptor) { acceptConnection(descriptor); };
            m_server = server;
            m_bindState = BindState::bound;
            Q_EMIT serverBindSettled();
            co_return;
        }
        lastError = server->errorString();
        delete server;
        // Waits only between attempts: three attempts have two delays.
        if (attempt < m_options.limits.bindAttempts) {
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(m_options.limits.bindRetryDelay);
            co_await timer;
            if (!self)
                co_return;
        }
    }
    // Set before the signal, because the callers it wakes return this text as their own error.
    m_bindError = u"[E-IPC-03] ipc listener bind failed: "_s + lastError;
    debugLog().logError(m_bindError);
    m_bindState = BindState::failed;
    Q_EMIT serverBindSettled();
}

QCoro::Task<bool> CoreConnection::waitForServer()
{
    // The signal comes once per bind, so waiting for it after the bind has settled would never
    // end. The state is therefore checked first.
    if (m_bindState == BindState::binding)
        co_await qCoro(this, &CoreConnection::serverBindSettled);
    const bool bound = m_bindState == BindState::bound;
    co_return bound;
}

// ---- starting and stopping

QCoro::Task<QString> CoreConnection::startCore()
{
    const bool bound = co_await waitForServer();
    if (!bound) {
        // This caller gets the error of the failed bind, copied before a new bind starts that a
        // later call can use.
        QString error = m_bindError;
        startBind();
        co_return error;
    }
    QString result = co_await launchCore();
    co_return result;
}

QCoro::Task<QString> CoreConnection::launchCore()
{
    QPointer<CoreConnection> self(this);
    // At most one core is current: an earlier one is stopped before its successor starts.
    if (m_process)
        co_await stopCore(false);
    const bool bound = co_await waitForServer();
    if (!bound) {
        QString error = m_bindError;
        startBind();
        co_return error;
    }

    // The signal handlers below share this record, so late output or a late exit of a replaced
    // process still lands in its own record and not in that of its successor.
    auto record = std::make_shared<CoreProcessRecord>();
    record->startTime = QDateTime::currentDateTime();
    auto* process = new QProcess(this);
    record->process = process;
    process->setProgram(m_options.executablePath);
    process->setArguments({m_options.socketPath});
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->setInputChannelMode(QProcess::ForwardedInputChannel);
    connect(process, &QProcess::readyReadStandardOutput, this,
            [this, record] { readProcessOutput(record, false); });
    connect(process, &QProcess::readyReadStandardError, this, [this, record] { readProcessOutput(record, true); });
    connect(process, &QProcess::finished, this, [this, record](int exitCode, QProcess::ExitStatus) {
        onCoreExit(record, exitCode);
    });
    // Held before it runs: its connection is checked against this process.
    m_process = process;
    m_record = record;
    process->start();
    // exec() reports back at once; a short block is cheaper than another wait point.
    const bool started = process->waitForStarted(5000);
    if (!self)
        co_return QString();
    if (!started) {
        const QString error = process->errorString();
        // Undone, so that the failed process is not taken for a running core by stopCore() or
        // acceptConnection().
        m_process = nullptr;
        m_record.reset();
        process->deleteLater();
        debugLog().logError(u"[E-CORE-03] core start failed launch=direct: "_s + error);
        co_return u"[E-CORE-03] core start failed: "_s + error;
    }
    // An exit that runs no destructor ends it through this list.
    const qint64 pid = process->processId();
    ChildProcesses::add(pid);
    // The pid is captured by value, because QProcess no longer reports it once the process has
    // ended. The second connection covers a QProcess object that is destroyed without having sent
    // finished.
    connect(process, &QProcess::finished, process, [pid] { ChildProcesses::remove(pid); });
    connect(process, &QObject::destroyed, [pid] { ChildProcesses::remove(pid); });

    if (!isCoreConnected() && !record->exitCode) {
        // Fires on whichever comes first, the connection or the exit of the process; launchWait
        // bounds the wait for both.
        CoreLatch settled;
        connect(this, &CoreConnection::connectionArrived, &settled, &CoreLatch::fire);
        connect(process, &QProcess::finished, &settled, &CoreLatch::fire);
        co_await qCoro(&settled, &CoreLatch::fired, m_options.limits.launchWait);
        if (!self)
            co_return QString();
    }
    // An empty string means success. Any other result is an error text with its code in front.
    if (isCoreConnected())
        co_return QString();

    QString text;
    // No exit code at this point means that the process still runs but did not connect in time.
    if (!record->exitCode) {
        // Set before terminate(), so that onCoreExit() does not log this exit as an unexpected
        // one.
        record->stoppedByApp = true;
        connect(process, &QProcess::finished, process, &QObject::deleteLater);
        process->terminate();
        const QString limit = limitText(m_options.limits.launchWait);
        debugLog().logError(u"[E-CORE-03] core start failed: core did not connect within "_s + limit
                            + u" launch=direct"_s);
        text = u"core did not connect within "_s + limit;
    } else {
        text = u"core exited before connecting (code="_s + QString::number(*record->exitCode) + u')';
    }
    // During the wait a stop or another launch may have changed m_process, so it is cleared only
    // if it still points to this process.
    if (m_process == process)
        m_process = nullptr;
    co_return u"[E-CORE-03] "_s + text;
}

void CoreConnection::readProcessOutput(const std::shared_ptr<CoreProcessRecord>& record, bool standardError,
                                       bool exited)
{
    QProcess* process = record->process;
    if (!process)
        return;
    // The line functions of QProcess work on the current channel, which the previous call may have
    // left on the other stream.
    process->setReadChannel(standardError ? QProcess::StandardError : QProcess::StandardOutput);
    // Once the core has exited, what it wrote without a line end is its last line.
    while (process->canReadLine() || (exited && process->bytesAvailable() > 0)) {
        QString line = QString::fromUtf8(process->canReadLine() ? process->readLine() : process->readAll());
        while (line.endsWith(u'\n') || line.endsWith(u'\r'))
            line.chop(1);
        appendCoreOutput(record, standardError ? u"err"_s : u"out"_s, line);
        // Only error output also goes to the app log; standard output is kept in the tail alone.
        if (standardError && !line.trimmed().isEmpty())
            logAppMessage(line, LogLevel::warning);
    }
}

void CoreConnection::appendCoreOutput(const std::shared_ptr<CoreProcessRecord>& record, const QString& stream,
                                      const QString& text)
{
    record->outputTail.append(clockTime(QDateTime::currentDateTime()) + u" ["_s + stream + u"] "_s + text);
    // Drops the oldest lines, so the tail never holds more than kOutputTailLines.
    if (record->outputTail.size() > kOutputTailLines)
        record->outputTail.remove(0, record->outputTail.size() - kOutputTailLines);
}

void CoreConnection::onCoreExit(const std::shared_ptr<CoreProcessRecord>& record, int exitCode)
{
    // The last output may still sit in the pipes.
    readProcessOutput(record, false, true);
    readProcessOutput(record, true, true);
    // Set after the remaining output is read. launchCore() and reportCoreCrash() take a present
    // exit code to mean that the process has ended.
    record->exitCode = exitCode;
    appendCoreOutput(record, u"exit"_s, u"code="_s + QString::number(exitCode));
    if (!record->stoppedByApp)
        debugLog().logWarning(u"[E-CORE-03] core process exited code="_s + QString::number(exitCode)
                              + u" launch=direct uptime="_s + formatUptime());
    // A process that is no longer current has no other use and is deleted. The current one stays,
    // because m_process still refers to it.
    if (record->process && record->process != m_process)
        record->process->deleteLater();
}

// Returns when the process ends, when its object is destroyed or when the limit passes, without
// telling which. A caller that needs to know has to look at the process state, as stopCore() does.
QCoro::Task<> CoreConnection::waitForExit(QPointer<QProcess> process, std::chrono::milliseconds limit)
{
    if (!process || process->state() == QProcess::NotRunning)
        co_return;
    CoreLatch exited;
    connect(process, &QProcess::finished, &exited, &CoreLatch::fire);
    connect(process, &QObject::destroyed, &exited, &CoreLatch::fire);
    co_await qCoro(&exited, &CoreLatch::fired, limit);
}

QString CoreConnection::formatUptime() const
{
    if (!m_record)
        return u"?"_s;
    return secondsText(m_record->startTime.msecsTo(QDateTime::currentDateTime())) + u's';
}

std::optional<CoreProcessRecord> CoreConnection::processRecord() const
{
    if (!m_record)
        return std::nullopt;
    // A copy, so later output does not show up in it.
    return *m_record;
}

std::optional<qint64> CoreConnection::coreProcessId() const
{
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return std::nullopt;
    return m_process->processId();
}

// Closes the connection, releases the waiting requests and then ends the process, first by
// terminate() and after exitWait by kill(). Returns false only when there was neither a connection
// nor a process.
QCoro::Task<bool> CoreConnection::stopCore(bool wait)
{
    QPointer<CoreConnection> self(this);
    const bool hadConnection = isCoreConnected();
    if (!hadConnection && !m_process)
        co_return false;
    // A new latch for this stop, since the old one may have fired for an earlier connection. The
    // local copy keeps it alive during the waits below even if another stop replaces the member.
    m_disconnected = std::make_shared<CoreLatch>();
    const std::shared_ptr<CoreLatch> disconnected = m_disconnected;
    closeCurrentConnection();
    failPendingRequests();
    // Marked before the process is told to end, so that its exit is not logged as unexpected.
    if (m_record)
        m_record->stoppedByApp = true;
    if (m_process) {
        QPointer<QProcess> process = m_process;
        // Cleared before the wait, so that calls made in the meantime do not take the ending
        // process for the current core.
        m_process = nullptr;
        connect(process, &QProcess::finished, process, &QObject::deleteLater);
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            co_await waitForExit(process, m_options.limits.exitWait);
            if (!self)
                co_return true;
            // A core that ignores SIGTERM must not keep running (and holding its port).
            if (process && process->state() != QProcess::NotRunning)
                process->kill();
        } else {
            // It has already finished, so the signal that would delete it will not come again.
            process->deleteLater();
        }
    }
    if (wait && hadConnection && !disconnected->isFired())
        co_await qCoro(disconnected.get(), &CoreLatch::fired);
    co_return true;
}

QCoro::Task<> CoreConnection::shutdownCoreConnection()
{
    // A bind still in progress could otherwise put up a new server after this shutdown has closed
    // the old one.
    co_await waitForServer();
    co_await stopCore(false);
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    QFile::remove(m_options.socketPath);
}

// ---- connections

void CoreConnection::acceptConnection(qintptr descriptor)
{
    // Both ids are needed before anything is read: a peer that cannot be identified is refused,
    // and so is each connection while no core process runs.
    const std::optional<qint64> peer = peerProcessId(descriptor);
    const std::optional<qint64> child = coreProcessId();
    // The connection receives the file key: only our own child, one at a time.
    QString refusal;
    if (!peer)
        refusal = u"peer unknown"_s;
    else if (!child || *peer != *child)
        refusal = u"pid="_s + QString::number(*peer) + u" is not the core process"_s;
    else if (m_connection)
        refusal = u"pid="_s + QString::number(*peer) + u" while the core is connected"_s;
    if (!refusal.isEmpty()) {
        debugLog().logWarning(u"[core] refused a connection on the core socket: "_s + refusal);
        ::close(int(descriptor));
        return;
    }

    // Created with the first connection and kept for later ones, so a restarted core uses the same
    // thread.
    if (!m_linkThread) {
        m_linkThread = new QThread(this);
        m_linkThread->setObjectName(u"core link"_s);
        // Has no parent, because an object with a parent cannot be moved to another thread.
        // stopLinkThread() posts its final call to this object, and the end of the thread deletes
        // it.
        m_linkHost = new QObject;
        m_linkHost->moveToThread(m_linkThread);
        connect(m_linkThread, &QThread::finished, m_linkHost, &QObject::deleteLater);
        m_linkThread->start();
    }
    auto state = std::make_shared<ConnectionState>();
    auto* link = new SocketLink(this, state, m_options.limits.backgroundLineLength);
    link->moveToThread(m_linkThread);
    state->link = link;
    // Recorded before the link has opened its socket, so a second connection is refused from this
    // moment on.
    m_connection = state;
    // Queued calls run in order, so a write() posted by a waiter that connectionArrived wakes is
    // carried out after this open().
    QMetaObject::invokeMethod(link, [link, descriptor] { link->open(descriptor); }, Qt::QueuedConnection);
    Q_EMIT connectionArrived();
}

// Setting done here makes the calls that the link has already posted drop their remaining lines.
// The link closes its socket and deletes itself on its own thread, so callers must not use it
// afterwards.
void CoreConnection::endConnection(const std::shared_ptr<ConnectionState>& state)
{
    state->done = true;
    SocketLink* link = state->link;
    QMetaObject::invokeMethod(link, [link] { link->close(); }, Qt::QueuedConnection);
}

void CoreConnection::stopLinkThread()
{
    if (!m_linkThread)
        return;
    if (m_connection)
        endConnection(std::exchange(m_connection, nullptr));
    // Queued after every call to the links, so each is closed before the end.
    QMetaObject::invokeMethod(m_linkHost, [] { QThread::currentThread()->quit(); }, Qt::QueuedConnection);
    QThread* thread = std::exchange(m_linkThread, nullptr);
    m_linkHost = nullptr;
    // Blocks until the thread has worked through the queued calls. After that no link can post to
    // this object any more.
    thread->wait();
    delete thread;
}

void CoreConnection::closeCurrentConnection()
{
    // Cleared before the signal, so slots of connectionEnded already see no connection. Unlike
    // handleConnectionDone(), this path is the app's own doing and reports no crash.
    const std::shared_ptr<ConnectionState> state = std::exchange(m_connection, nullptr);
    if (!state)
        return;
    endConnection(state);
    Q_EMIT connectionEnded();
    m_disconnected->fire();
}

QCoro::Task<bool> CoreConnection::waitForConnection(std::chrono::milliseconds limit)
{
    if (!isCoreConnected())
        co_await qCoro(this, &CoreConnection::connectionArrived, limit);
    // Asked again after the wait, since the wait also ends when the limit passes.
    const bool connected = isCoreConnected();
    co_return connected;
}

// Runs on the link thread for new data, at the end of the stream and once from open(). It takes
// what is available, splits it and posts the finished lines to the owner in a single call.
void CoreConnection::SocketLink::read(bool streamEnded)
{
    if (m_ended)
        return;
    // Straight into the buffer: a long reply is copied once, not twice.
    if (const qint64 available = m_socket->bytesAvailable(); available > 0) {
        // With 10 bytes held and 100 available the buffer grows to 110; if only 60 arrive it
        // shrinks to 70, and after a failed read it is back at 10.
        const qsizetype held = m_buffer.size();
        m_buffer.resize(held + qsizetype(available));
        const qint64 got = m_socket->read(m_buffer.data() + held, available);
        m_buffer.resize(held + qsizetype(std::max<qint64>(got, 0)));
    }
    splitLines(streamEnded);
    m_ended = streamEnded;
    // An incomplete line stays in the buffer and posts nothing, but the end of the stream has to
    // be posted even without lines.
    if (m_lines.empty() && !streamEnded)
        return;
    // One queued call for what this chunk completed.
    auto lines = std::make_shared<std::vector<CoreLine>>(std::exchange(m_lines, {}));
    // Captures the owner and the state but not the link, which may be deleted before this call
    // runs on the owner's thread.
    QMetaObject::invokeMethod(
        m_owner,
        [owner = m_owner, state = m_state, lines, streamEnded] {
            for (CoreLine& line : *lines) {
                // A line may have ended this connection (replaced, stopped).
                if (state->done)
                    return;
                owner->handleCoreLine(std::move(line));
            }
            if (streamEnded)
                owner->handleConnectionDone(state);
        },
        Qt::QueuedConnection);
}

namespace {

// The first line end (carriage return or line feed) at or after from, or -1.
qsizetype findLineEnd(const QByteArray& buffer, qsizetype from)
{
    const qsizetype size = buffer.size();
    if (from >= size)
        return -1;
    const char* begin = buffer.constData();
    const auto* feed = static_cast<const char*>(std::memchr(begin + from, '\n', size_t(size - from)));
    // The search for a carriage return stops at the first line feed, so it does not run on through
    // the rest of the buffer. In "ab\r\ncd" the feed is at 3 and the return at 2, so 2 is the
    // answer.
    const qsizetype limit = feed ? feed - begin : size;
    if (const auto* ret = static_cast<const char*>(std::memchr(begin + from, '\r', size_t(limit - from))))
        return ret - begin;
    return feed ? limit : -1;
}

} // namespace

// Accepts a line feed, a carriage return or both together as one line end. The chunk "a\r" yields
// the line a and sets m_skipLineFeed; if the next chunk is "\nb\n", its first byte is skipped and
// the line b follows.
void CoreConnection::SocketLink::splitLines(bool streamEnded)
{
    QByteArray& buffer = m_buffer;
    qsizetype start = 0;
    if (m_skipLineFeed && !buffer.isEmpty()) {
        if (buffer.front() == '\n')
            start = 1;
        // Cleared by the next byte whatever it is, since only a feed directly after the return
        // belongs to it.
        m_skipLineFeed = false;
    }
    // The first search skips what earlier calls have scanned; the later ones start right after the
    // previous line.
    for (qsizetype i = findLineEnd(buffer, std::max(start, m_scanned)); i >= 0; i = findLineEnd(buffer, start)) {
        qsizetype next = i + 1;
        if (buffer.at(i) == '\r') {
            if (next < buffer.size()) {
                if (buffer.at(next) == '\n')
                    ++next;
            } else {
                // It cannot be known yet whether a line feed follows, so the decision is left to
                // the next chunk.
                m_skipLineFeed = true;
            }
        }
        QByteArray line;
        if (start == 0 && i >= m_longLine) {
            // A long line at the buffer's start is handed on whole, not copied.
            QByteArray rest = buffer.sliced(next);
            line = std::move(buffer);
            line.truncate(i);
            buffer = std::move(rest);
            // The buffer now begins just after this line, so the old position no longer applies.
            next = 0;
        } else {
            line = buffer.sliced(start, i - start);
        }
        start = next;
        take(std::move(line));
    }
    // Finished lines are removed once, after the loop. What remains holds no line end, so the next
    // search can start behind it.
    buffer.remove(0, start);
    m_scanned = buffer.size();
    // No line end can follow any more, so the remaining bytes are handed on as the last line.
    if (streamEnded && !buffer.isEmpty()) {
        QByteArray last = std::move(buffer);
        buffer.clear();
        take(std::move(last));
    }
}

namespace {

// What the log may show of a line the app cannot read: its size and its
// first characters with letters, digits and everything beyond ASCII masked.
// A reply can be a whole profile, its servers and passwords included.
QString maskedExcerpt(const QString& text, const QByteArray& bytes)
{
    constexpr qsizetype kExcerpt = 48;
    QString excerpt = text.left(kExcerpt);
    // Punctuation survives, so the shape of the line can still be recognised: {"id":7} becomes
    // {"**":*}.
    for (QChar& c : excerpt) {
        if (c.isLetterOrNumber() || c.unicode() > 0x7e || c.unicode() < 0x20)
            c = u'*';
    }
    // The size counts the raw bytes, while the excerpt is cut by characters of the decoded text.
    return QString::number(bytes.size()) + u" bytes: "_s + excerpt + (text.size() > kExcerpt ? u"…"_s : QString());
}

} // namespace

// Runs on the link thread and uses no state of the connection. The result holds an error, a reply
// or, for a blank line, neither; a failure is returned in the line so that handleCoreLine() can
// log it on the owner's thread.
CoreConnection::CoreLine CoreConnection::readCoreLine(const QByteArray& bytes)
{
    CoreLine line;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(bytes);
    // The link is strict UTF-8: a malformed line is an error, never repaired
    // into a reply.
    if (decoder.hasError()) {
        line.error = u"invalid UTF-8 in a core line of "_s + maskedExcerpt(text, bytes);
        return line;
    }
    text = text.trimmed();
    if (text.isEmpty())
        return line;
    try {
        const Json json = json::parse(text.toUtf8());
        if (!json.is_object())
            throw JsonError(u"a core line is not a JSON object"_s);
        line.reply = ActionResult::fromJson(json);
    } catch (const std::exception& error) {
        line.error = QString::fromUtf8(error.what());
    }
    return line;
}

// Sorts a decoded line by its id: an empty id marks an event, a missing one is dropped, and any
// other is looked up among the waiting requests.
void CoreConnection::handleCoreLine(CoreLine line)
{
    if (!line.error.isEmpty()) {
        debugLog().logError(u"[core] dropped a core line"_s, line.error);
        return;
    }
    if (!line.reply)
        return;
    ActionResult& reply = *line.reply;
    if (reply.id && reply.id->isEmpty()) {
        CoreEvent event;
        try {
            if (!reply.data.json().is_object())
                throw JsonError(u"event data is not a JSON object"_s);
            event = CoreEvent::fromJson(reply.data.json());
        } catch (const std::exception& error) {
            debugLog().logError(u"[core] dropped a core event"_s, QString::fromUtf8(error.what()));
            return;
        }
        // Queued, so the slots run after the current batch of lines. A reply later in the same
        // batch is therefore settled before they see this event.
        QMetaObject::invokeMethod(
            this, [this, event] { Q_EMIT coreEvent(event); }, Qt::QueuedConnection);
        return;
    }
    if (!reply.id)
        return;
    // The entry stays in the table until its guard deadline. A second reply to the same id finds
    // the request already settled, and an unknown id finds nothing.
    if (const auto pending = m_pending.value(*reply.id))
        pending->settle(std::move(reply));
}

void CoreConnection::handleConnectionDone(const std::shared_ptr<ConnectionState>& state)
{
    // Already ended by the app itself, which is not a crash.
    if (state->done)
        return;
    endConnection(state);
    if (m_connection == state)
        m_connection = nullptr;
    // The record is passed by value, so the output tail and exit code in the report belong to this
    // core even if another is launched while the report waits.
    reportCoreCrash(m_record);
    Q_EMIT connectionEnded();
    m_disconnected->fire();
}

// ---- requests

QCoro::Task<std::optional<ActionResult>> CoreConnection::invokeReply(
    ActionMethod method, Json data, std::optional<std::chrono::milliseconds> timeout)
{
    QPointer<CoreConnection> self(this);
    const bool connected = co_await waitForConnection(m_options.limits.connectionWait);
    if (!self)
        co_return std::nullopt;
    if (!connected) {
        logAppMessage(u"Invoke pre "_s + enumWireName(method) + u" timeout "_s + u"no core connection within "_s
                          + limitText(m_options.limits.connectionWait),
                      LogLevel::error);
        co_return std::nullopt;
    }

    const QString id = coreRequestId(method);
    // UTC: the local time looks the zone up at every request; only spans are read.
    m_recentActions.append({enumWireName(method), QDateTime::currentDateTimeUtc()});
    if (m_recentActions.size() > kRecentActions)
        m_recentActions.removeFirst();
    // Entered in the table before the request is written, so that a reply cannot arrive ahead of
    // its entry.
    auto pending = std::make_shared<PendingRequest>();
    m_pending.insert(id, pending);

    const Action action {method, AnyValue(std::move(data)), id};
    // There is no wait between the connection check above and this use of m_connection.
    SocketLink* link = m_connection->link;
    // Named first: GCC 12 mangles an init-capture built in a coroutine.
    const QByteArray bytes = action.toJsonText() + '\n';
    QMetaObject::invokeMethod(link, [link, bytes] { link->write(bytes); }, Qt::QueuedConnection);

    // No answer within the limit is none; the entry goes a little later, so
    // that a late reply is recognised and dropped.
    const std::chrono::milliseconds limit = timeout.value_or(m_options.limits.defaultTimeout);
    addDeadline(limit, Deadline {id, false});
    addDeadline(limit + m_options.limits.guardExtra, Deadline {id, true});
    if (!pending->latch.isFired())
        co_await qCoro(&pending->latch, &CoreLatch::fired);
    // Only the local pending object is used after the wait, so no check of self is needed even if
    // this object has been destroyed.
    std::optional<ActionResult> reply;
    if (pending->latch.isFired())
        reply = std::move(pending->reply);
    co_return reply;
}

void CoreConnection::addDeadline(std::chrono::milliseconds after, Deadline deadline)
{
    const qint64 due = m_clock.elapsed() + after.count();
    // The timer is touched only for a new earliest deadline: with one due at 5000, adding 8000
    // leaves it running, while adding 2000 arms it again.
    const bool earliest = m_deadlines.empty() || due < m_deadlines.begin()->first;
    // The end is only a hint; it fits the usual case, where requests with the same limit come due
    // in the order they were sent.
    m_deadlines.emplace_hint(m_deadlines.end(), due, std::move(deadline));
    if (earliest)
        m_deadlineTimer->start(int(std::clamp<qint64>(after.count(), 0, std::numeric_limits<int>::max())));
}

void CoreConnection::runDueDeadlines()
{
    const qint64 now = m_clock.elapsed();
    while (!m_deadlines.empty() && m_deadlines.begin()->first <= now) {
        // Taken out before the request is settled, because a caller woken by that may add
        // deadlines of its own.
        const Deadline deadline = std::move(m_deadlines.begin()->second);
        m_deadlines.erase(m_deadlines.begin());
        // The first deadline of a request leaves the entry in place and the guard removes it. Both
        // still run for an answered request, where settling has no effect.
        const auto request = deadline.remove ? m_pending.take(deadline.id) : m_pending.value(deadline.id);
        if (request)
            request->settle(std::nullopt);
    }
    // Armed for the next deadline, counted from the time read above; one that has come due since
    // then gives a delay near zero.
    if (!m_deadlines.empty())
        m_deadlineTimer->start(int(std::clamp<qint64>(m_deadlines.begin()->first - now, 0, std::numeric_limits<int>::max())));
}

void CoreConnection::sendAndForget(ActionMethod method, Json data)
{
    // The lambda captures nothing on purpose: it is gone after this statement, while its
    // parameters are kept in the coroutine's own frame during the wait.
    [](CoreConnection* self, ActionMethod m, Json d) -> QCoro::Task<> {
        co_await self->invokeReply(m, std::move(d), std::nullopt);
    }(this, method, std::move(data));
}

void CoreConnection::failPendingRequests()
{
    // The entries stay until their guards remove them.
    const auto requests = m_pending.values();
    // Works on a copy of the values, so a woken caller that sends a new request cannot disturb the
    // loop.
    for (const auto& request : requests)
        request->settle(std::nullopt);
}

// Logs the state of the core at its end, then releases the waiting requests and announces the
// crash as an event. A missing record, when no process was launched, still gives a report with
// unknown values.
QCoro::Task<> CoreConnection::reportCoreCrash(std::shared_ptr<CoreProcessRecord> record)
{
    QPointer<CoreConnection> self(this);
    QStringList tail;
    if (record) {
        // The socket can close before the exit of the process is noticed. This short wait gives
        // onCoreExit() time to store the exit code and the last output.
        if (!record->exitCode && record->process) {
            QPointer<QProcess> process = record->process;
            co_await waitForExit(process, m_options.limits.crashExitWait);
            if (!self)
                co_return;
        }
        // Info and debug lines are left out before the tail is cut, so they do not push warnings
        // and errors out of it.
        for (const QString& line : std::as_const(record->outputTail))
            if (!line.contains(u"level=info"_s) && !line.contains(u"level=debug"_s))
                tail.append(line);
        if (tail.size() > kReportedTailLines)
            tail = tail.mid(tail.size() - kReportedTailLines);
    }

    QStringList actions;
    // The recorded times are in UTC and this one is local, but msecsTo() compares instants, so the
    // spans are right. An action sent 2.5 seconds ago is listed with -2.5s.
    const QDateTime now = QDateTime::currentDateTime();
    for (const auto& action : std::as_const(m_recentActions))
        actions.append(action.method + u" -"_s + secondsText(action.sentAt.msecsTo(now)) + u's');
    debugLog().logError(u"[E-CORE-01] core crash | launch="_s + (record ? u"direct"_s : u"none"_s)
                        + u" uptime="_s + formatUptime() + u" exitCode="_s
                        + (record && record->exitCode ? QString::number(*record->exitCode) : u"?"_s)
                        + u" lastActions=["_s + actions.join(u", "_s) + u']');
    if (tail.isEmpty()) {
        debugLog().logError(u"[E-CORE-02] core output tail: (empty)"_s);
    } else {
        QStringList indented;
        for (const QString& line : std::as_const(tail))
            indented.append(u"    "_s + line);
        debugLog().logError(u"[E-CORE-02] core output tail ("_s + QString::number(tail.size()) + u" lines)\n"_s
                            + indented.join(u'\n'));
    }
    failPendingRequests();
    CoreEvent crash {CoreEventType::crash, AnyValue(Json("socket done"))};
    // Queued, so the slots run only after this function and its caller have finished their own
    // clean-up.
    QMetaObject::invokeMethod(
        this, [this, crash] { Q_EMIT coreEvent(crash); }, Qt::QueuedConnection);
}

} // namespace vantorel
