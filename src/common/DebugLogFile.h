#pragma once

// The debug-log file: one UTF-8 line per entry, "2025-03-07 09:05:01.042 [INFO] message".
// Every operation (append, trim, clear) is queued on one write chain that a
// background thread works through in call order, so callers never wait for the
// disk and a line formatted earlier is always written earlier. The queue has no
// bound: a burst of lines is written in full. Each operation swallows its own
// errors, so one failure never stops the chain.

#include "model/Enums.h"

#include <QFuture>
#include <QList>
#include <QPromise>
#include <QString>
#include <QVariant>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace vantorel {

class DebugLogFile final {
public:
    static constexpr qint64 kTrimThresholdBytes = 1048576;
    static constexpr qsizetype kTrimKeepCharacters = 524288;

    // pathProvider is asked once, on the write thread, when the path is first needed.
    explicit DebugLogFile(std::function<QString()> pathProvider);
    ~DebugLogFile(); // finishes every queued operation
    DebugLogFile(const DebugLogFile&) = delete;
    DebugLogFile& operator=(const DebugLogFile&) = delete;

    // The app's file: the logs folder, sanitizeFileName(product name) + ".log".
    static DebugLogFile& instance();

    void debugLogInfo(const QString& message) { writeDebugLogLine(AppLogLevel::info, message); }
    void logWarning(const QString& message) { writeDebugLogLine(AppLogLevel::warn, message); }
    // message, then " | error: " + error when given; then a line feed and the stack trace when given.
    void logError(const QString& message, const std::optional<QString>& error = std::nullopt,
        const std::optional<QString>& stackTrace = std::nullopt);
    // "[category] event", then " key=value" pairs in the given order.
    void logEvent(
        const QString& category, const QString& event, const QList<std::pair<QString, QVariant>>& fields = {});
    // Formats the line now and queues its append.
    void writeDebugLogLine(AppLogLevel level, const QString& message);

    // Computed once; empty when the logs folder cannot be made.
    QString getDebugLogFilePath();
    // Queues the start-up trim: a file over 1,048,576 bytes keeps its last 524,288 characters.
    void trimDebugLog();
    // Queues emptying the file.
    void clearDebugLogFile();
    // Empties the file now: run it on the chain, through queueLogFileTask.
    // True when there was no file or it was emptied.
    bool truncateDebugLogFile();

    // Runs the step on the chain once the operations queued before it are
    // done (later lines wait for it) and hands back its result. A step that
    // throws, or a file already shut down, gives a future holding the error.
    template <class Step> auto queueLogFileTask(Step step) -> QFuture<std::invoke_result_t<Step>>
    {
        using Result = std::invoke_result_t<Step>;
        auto promise = std::make_shared<QPromise<Result>>();
        QFuture<Result> future = promise->future();
        promise->start();
        const bool queued = enqueue([promise, step = std::move(step)]() mutable {
            try {
                if constexpr (std::is_void_v<Result>)
                    step();
                else
                    promise->addResult(step());
            } catch (...) {
                promise->setException(std::current_exception());
            }
            promise->finish();
        });
        if (!queued) {
            promise->setException(std::make_exception_ptr(std::runtime_error("the debug log is shut down")));
            promise->finish();
        }
        return future;
    }

    // Blocks until every operation queued so far has run (tests, exit). False on timeout.
    bool waitForWrites(int timeoutMs = 30000);
    // Writes what is queued, then stops the writer; later lines are dropped.
    void shutdown();

    static QString levelText(AppLogLevel level);
    static QString formatLine(const QString& timestamp, AppLogLevel level, const QString& message);

private:
    using Operation = std::function<void()>;
    // False when the writer has stopped.
    bool enqueue(Operation operation);
    void enqueueLine(QString line);
    void run();
    QString pathOnWriter();
    void appendLines(const QByteArray& bytes);
    void trimNow();
    void clearNow();

    std::function<QString()> m_pathProvider;
    std::mutex m_pathMutex;
    std::optional<QString> m_path;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    // Pending operations; a line is an operation with text and no function.
    struct Item {
        QString line;
        Operation operation;
    };
    std::deque<Item> m_queue;
    quint64 m_queued = 0;
    quint64 m_done = 0;
    bool m_stopping = false;
    std::thread m_thread;
};

// Shorthands for the app's debug-log file.
void debugLogInfo(const QString& message);
void logWarning(const QString& message);
void logError(const QString& message, const std::optional<QString>& error = std::nullopt,
    const std::optional<QString>& stackTrace = std::nullopt);
void logEvent(const QString& category, const QString& event, const QList<std::pair<QString, QVariant>>& fields = {});

} // namespace vantorel
