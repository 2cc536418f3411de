/*
 * Formats log lines on the caller's thread and writes them on one writer thread. Lines and
 * operations such as trim and clear enter a single queue, and run() takes it over as a batch and
 * works through it in order, so file changes made through the queue never overlap. m_mutex guards
 * the queue, its two counters and the stop flag, and is free during disk work; the path has its
 * own mutex. After shutdown() the queue accepts nothing more.
 */
#include "common/DebugLogFile.h"

#include "common/AppPaths.h"
#include "common/AppVersion.h"
#include "common/Formatting.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringBuilder>

#include <cstdlib>

namespace vantorel {

// The thread starts here and uses the mutex, conditions and queue at once, so m_thread has to stay
// the last member declared.
DebugLogFile::DebugLogFile(std::function<QString()> pathProvider)
    : m_pathProvider(std::move(pathProvider))
    , m_thread([this] { run(); })
{
}

DebugLogFile::~DebugLogFile()
{
    shutdown();
}

void DebugLogFile::shutdown()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    // A thread cannot join itself, so a queued operation that calls this only sets the flag. A
    // later call finds the thread already joined and returns.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

DebugLogFile& DebugLogFile::instance()
{
    // Never destroyed: lines written during static destruction must still find it.
    static DebugLogFile* file = [] {
        auto* created = new DebugLogFile(
            [] { return QDir(AppPaths::instance().getLogsDirPath()).filePath(sanitizeFileName(productName()) + u".log"); });
        // The writer must be done before the process tears down the statics it
        // uses (paths, patterns): stop it with the application, or at exit.
        qAddPostRoutine([] { instance().shutdown(); });
        // Covers a process that exits without destroying an application object; otherwise the
        // writer has already stopped and this changes nothing.
        std::atexit([] { instance().shutdown(); });
        return created;
    }();
    return *file;
}

QString DebugLogFile::levelText(AppLogLevel level)
{
    return enumValueName(level).toUpper();
}

QString DebugLogFile::formatLine(const QString& timestamp, AppLogLevel level, const QString& message)
{
    return timestamp % u" [" % levelText(level) % u"] " % message % u'\n';
}

void DebugLogFile::writeDebugLogLine(AppLogLevel level, const QString& message)
{
    enqueueLine(formatLine(formatLogTimestamp(QDateTime::currentDateTime()), level, message));
}

// A stack trace makes the entry span several lines, of which only the first carries the time and
// level.
void DebugLogFile::logError(
    const QString& message, const std::optional<QString>& error, const std::optional<QString>& stackTrace)
{
    QString text = message;
    if (error)
        text += u" | error: " % *error;
    if (stackTrace)
        text += u'\n' % *stackTrace;
    writeDebugLogLine(AppLogLevel::error, text);
}

// Category "core", event "started" and a field pid of 7 give "[core] started pid=7", logged at
// info level.
void DebugLogFile::logEvent(
    const QString& category, const QString& event, const QList<std::pair<QString, QVariant>>& fields)
{
    QString text = u'[' % category % u"] " % event;
    for (qsizetype i = 0; i < fields.size(); ++i)
        text += (i == 0 ? u" " : u" ") % fields[i].first % u'=' % fields[i].second.toString();
    debugLogInfo(text);
}

QString DebugLogFile::getDebugLogFilePath()
{
    // Separate from the queue's mutex, so callers can go on queuing lines while the provider
    // works. The outcome is kept even when it is empty: a failed provider is not asked again, and
    // every write is then skipped.
    const std::lock_guard lock(m_pathMutex);
    if (!m_path) {
        try {
            m_path = m_pathProvider();
        } catch (...) {
            // A logs folder that cannot be made: nothing is written, nothing reported.
            m_path = QString();
        }
    }
    return *m_path;
}

void DebugLogFile::trimDebugLog()
{
    enqueue([this] { trimNow(); });
}
void DebugLogFile::clearDebugLogFile()
{
    enqueue([this] { clearNow(); });
}

bool DebugLogFile::enqueue(Operation operation)
{
    {
        const std::lock_guard lock(m_mutex);
        // The false result lets queueLogFileTask() fail its future, which would otherwise never
        // finish.
        if (m_stopping)
            return false;
        m_queue.push_back(Item { {}, std::move(operation) });
        ++m_queued;
    }
    m_wake.notify_one();
    return true;
}

void DebugLogFile::enqueueLine(QString line)
{
    {
        const std::lock_guard lock(m_mutex);
        // After shutdown nothing can be written safely any more.
        if (m_stopping)
            return;
        // The empty function is what marks this item as a line for run().
        m_queue.push_back(Item { std::move(line), {} });
        ++m_queued;
    }
    m_wake.notify_one();
}

bool DebugLogFile::waitForWrites(int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    // Fixed at the time of the call, so lines queued during the wait do not prolong it: with 5
    // queued and 3 done it waits for 5, even if more arrive.
    const quint64 target = m_queued;
    return m_idle.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_done >= target; });
}

void DebugLogFile::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
        // Stops only once the queue is empty, so everything accepted before shutdown is still
        // carried out.
        if (m_queue.empty() && m_stopping)
            return;
        // Take everything queued; consecutive lines go out in one open and write.
        std::deque<Item> batch;
        batch.swap(m_queue);
        lock.unlock();
        QByteArray lines;
        const auto flushLines = [&] {
            if (!lines.isEmpty()) {
                appendLines(lines);
                lines.clear();
            }
        };
        for (auto& item : batch) {
            if (item.operation) {
                // Lines queued before an operation must be on file before it runs. A batch of two
                // lines, a clear and one line makes two appends, with the clear between them.
                flushLines();
                try {
                    item.operation();
                } catch (...) {
                }
            } else {
                lines += item.line.toUtf8();
            }
        }
        flushLines();
        lock.lock();
        // Counted only after the disk work, and for failed operations too, so a waiter is neither
        // released early nor left waiting.
        m_done += batch.size();
        m_idle.notify_all();
    }
}

void DebugLogFile::appendLines(const QByteArray& bytes)
{
    const QString path = getDebugLogFilePath();
    if (path.isEmpty())
        return;
    // Opened anew for each group of lines, so a file deleted in the meantime is created again. If
    // the second attempt fails as well, the lines are dropped.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        // The logs folder may have been removed while the app runs.
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
    }
    file.write(bytes);
    file.flush();
}

void DebugLogFile::trimNow()
{
    const QString path = getDebugLogFilePath();
    if (path.isEmpty())
        return;
    QFile file(path);
    // The threshold is in bytes and a file of exactly that size is left alone; the amount kept is
    // in UTF-16 units.
    if (!file.exists() || file.size() <= kTrimThresholdBytes)
        return;
    if (!file.open(QIODevice::ReadOnly))
        return;
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    if (text.size() > kTrimKeepCharacters) {
        // For 1,200,000 units the kept text starts at 675,712, which may be in the middle of a
        // line. The test above keeps this from going negative when multi-byte text has fewer units
        // than bytes.
        qsizetype from = text.size() - kTrimKeepCharacters;
        // Never start the kept text inside a surrogate pair.
        if (text.at(from).isLowSurrogate())
            ++from;
        text = text.mid(from);
    }
    const QString header = u"===== log trimmed @ " % formatLogTimestamp(QDateTime::currentDateTime()) % u" =====\n";
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write((header + text).toUtf8());
}

void DebugLogFile::clearNow()
{
    truncateDebugLogFile();
}

// A missing file counts as success and is not created. The writer may be appending to the same
// file, so this belongs on the queue.
bool DebugLogFile::truncateDebugLogFile()
{
    const QString path = getDebugLogFilePath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return true;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.close();
    return true;
}

// These free functions forward to the app's instance, so the first one called also creates it and
// starts its writer thread.
void debugLogInfo(const QString& message)
{
    DebugLogFile::instance().debugLogInfo(message);
}
void logWarning(const QString& message)
{
    DebugLogFile::instance().logWarning(message);
}
void logError(const QString& message, const std::optional<QString>& error, const std::optional<QString>& stackTrace)
{
    DebugLogFile::instance().logError(message, error, stackTrace);
}
void logEvent(const QString& category, const QString& event, const QList<std::pair<QString, QVariant>>& fields)
{
    DebugLogFile::instance().logEvent(category, event, fields);
}

} // namespace vantorel
