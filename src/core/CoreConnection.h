#pragma once

#include "common/Json.h"
#include "core/CoreError.h"
#include "core/CoreLatch.h"
#include "model/Enums.h"
#include "model/protocol/ActionResult.h"
#include "model/protocol/CoreEvent.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QElapsedTimer>

#include <chrono>
#include <map>
#include <memory>
#include <optional>

class QLocalServer;
class QProcess;
class QThread;
class QTimer;

namespace vantorel {

class DebugLogFile;

// The time limits and sizes of the core link; tests shorten them.
struct CoreLimits {
    std::chrono::milliseconds connectionWait { 10000 };
    std::chrono::milliseconds launchWait { 15000 };
    std::chrono::milliseconds defaultTimeout { 180000 };
    std::chrono::milliseconds guardExtra { 300 };
    std::chrono::milliseconds exitWait { 3000 };
    std::chrono::milliseconds bindRetryDelay { 200 };
    std::chrono::milliseconds crashExitWait { 300 };
    int bindAttempts = 3;
    // Lines of this many characters or more are handed on whole, not copied.
    qsizetype backgroundLineLength = 51200;
};

// One request sent, for crash reports.
struct RecentCoreAction {
    QString method;
    QDateTime sentAt;
};

// One launch of the core process.
struct CoreProcessRecord {
    QString launchMode = QStringLiteral("direct");
    QDateTime startTime;
    QPointer<QProcess> process;
    QStringList outputTail;
    bool stoppedByApp = false;
    std::optional<int> exitCode;
};

// The app's side of the core link: the socket server, the one connection of
// the core child process, the child with the tail of its output, the requests
// waiting for replies and the recent requests.
//
// The socket file is private to the user, and only the child this object
// started may connect, once at a time: the connection carries the file key.
class CoreConnection final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CoreConnection)

public:
    static constexpr qsizetype kOutputTailLines = 500;
    static constexpr qsizetype kReportedTailLines = 150;
    static constexpr qsizetype kRecentActions = 20;

    struct Options {
        QString socketPath = coreSocketPath();
        QString executablePath = coreExecutablePath();
        CoreLimits limits;
        // The debug-log file; the app's own when null.
        DebugLogFile* debugLog = nullptr;
    };

    // "/tmp/QlxSocket_" + a random number below 10000 + ".sock", made once per run.
    static QString coreSocketPath();
    // QlxCore beside the host program.
    static QString coreExecutablePath();

    // Starts binding the socket at once.
    explicit CoreConnection(Options options, QObject* parent = nullptr);
    CoreConnection();
    ~CoreConnection() override;

    // "" when the core was started and has connected, else the error text.
    QCoro::Task<QString> startCore();
    // False when there was neither a connection nor a process.
    QCoro::Task<bool> stopCore(bool wait);
    // The exit sequence's last step: stop, close the server, remove the socket file.
    QCoro::Task<> shutdownCoreConnection();
    bool isCoreConnected() const { return m_connection != nullptr; }

    // The reply to one request, or none when the core was not reached, did not
    // answer in time or went away. A timeout of none is the default limit.
    QCoro::Task<std::optional<ActionResult>> invokeReply(ActionMethod method, Json data,
                                                         std::optional<std::chrono::milliseconds> timeout);
    // The reply's data as T (Result<AnyValue> for getConfig); throws CoreError
    // "[E-CORE-05] unexpected response type ..." when the data is not a T.
    template <class T>
    QCoro::Task<std::optional<T>> invokeCore(ActionMethod method, Json data = {},
                                             std::optional<std::chrono::milliseconds> timeout = std::nullopt);
    // Sends without waiting for the reply.
    void sendAndForget(ActionMethod method, Json data = {});

    template <class T> static T replyValue(ActionMethod method, const ActionResult& reply);
    // The same from a reply no longer needed: a result of megabytes is moved out.
    template <class T> static T replyValue(ActionMethod method, ActionResult&& reply);

    const Options& options() const { return m_options; }
    QString socketPath() const { return m_options.socketPath; }
    std::optional<CoreProcessRecord> processRecord() const;
    QList<RecentCoreAction> recentActions() const { return m_recentActions; }
    qsizetype pendingRequestCount() const { return m_pending.size(); }
    // The process id of the running core, or none.
    std::optional<qint64> coreProcessId() const;

Q_SIGNALS:
    // One event line of the core, delivered after the line handler returned.
    void coreEvent(const vantorel::CoreEvent& event);
    void connectionArrived();
    void connectionEnded();
    void serverBindSettled();

private:
    struct PendingRequest;
    struct ConnectionState;
    class SocketLink;

    QCoro::Task<> bindIpcSocket();
    QCoro::Task<bool> waitForServer();
    void startBind();
    QCoro::Task<QString> launchCore();
    QCoro::Task<bool> waitForConnection(std::chrono::milliseconds limit);
    void acceptConnection(qintptr descriptor);
    void closeCurrentConnection();
    void endConnection(const std::shared_ptr<ConnectionState>& state);
    void stopLinkThread();
    // One line of the core: its reply, or why it was dropped.
    struct CoreLine {
        std::optional<ActionResult> reply;
        QString error;
    };
    static CoreLine readCoreLine(const QByteArray& bytes);
    void handleCoreLine(CoreLine line);
    void handleConnectionDone(const std::shared_ptr<ConnectionState>& state);
    void failPendingRequests();
    QCoro::Task<> reportCoreCrash(std::shared_ptr<CoreProcessRecord> record);
    void appendCoreOutput(const std::shared_ptr<CoreProcessRecord>& record, const QString& stream,
                          const QString& text);
    void readProcessOutput(const std::shared_ptr<CoreProcessRecord>& record, bool standardError, bool exited = false);
    void onCoreExit(const std::shared_ptr<CoreProcessRecord>& record, int exitCode);
    QCoro::Task<> waitForExit(QPointer<QProcess> process, std::chrono::milliseconds limit);
    QString formatUptime() const;
    DebugLogFile& debugLog() const;

    Options m_options;
    QLocalServer* m_server = nullptr;
    enum class BindState { binding, bound, failed } m_bindState = BindState::binding;
    QString m_bindError;
    std::shared_ptr<ConnectionState> m_connection;
    // The sockets are read and written there; the host is its context for calls.
    QThread* m_linkThread = nullptr;
    QObject* m_linkHost = nullptr;
    std::shared_ptr<CoreLatch> m_disconnected;
    QHash<QString, std::shared_ptr<PendingRequest>> m_pending;
    // What each request's time limit and later its guard do, by the time it
    // is due, on one timer: a timer per request made a test of a thousand
    // proxies spend most of its time in the event loop's timer list.
    struct Deadline {
        QString id;
        bool remove = false;
    };
    void addDeadline(std::chrono::milliseconds after, Deadline deadline);
    void runDueDeadlines();
    std::multimap<qint64, Deadline> m_deadlines;
    QTimer* m_deadlineTimer = nullptr;
    QElapsedTimer m_clock;
    QPointer<QProcess> m_process;
    std::shared_ptr<CoreProcessRecord> m_record;
    QList<RecentCoreAction> m_recentActions;
};

template <class T> T CoreConnection::replyValue(ActionMethod method, const ActionResult& reply)
{
    if constexpr (std::is_same_v<T, Result<AnyValue>>) {
        return reply.toResult();
    } else {
        const Json& data = reply.data.json();
        try {
            return fromJson<T>(data);
        } catch (const JsonError& error) {
            throw CoreError(u"[E-CORE-05] unexpected response type for " % enumWireName(method) % u": "
                            % QString::fromLatin1(data.type_name()) % u" (" % error.reason() % u')');
        }
    }
}

template <class T> T CoreConnection::replyValue(ActionMethod method, ActionResult&& reply)
{
    if constexpr (std::is_same_v<T, Result<AnyValue>>)
        return std::move(reply).toResult();
    else
        return replyValue<T>(method, std::as_const(reply));
}

template <class T>
QCoro::Task<std::optional<T>> CoreConnection::invokeCore(ActionMethod method, Json data,
                                                         std::optional<std::chrono::milliseconds> timeout)
{
    std::optional<ActionResult> reply = co_await invokeReply(method, std::move(data), timeout);
    std::optional<T> value;
    if (reply)
        value = replyValue<T>(method, std::move(*reply));
    co_return value;
}

} // namespace vantorel
