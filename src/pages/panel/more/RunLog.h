#pragma once

// The run log's reading: the last lines of the debug-log file, grouped into
// one entry per logged message, with secrets masked before anything shows.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vantorel {

struct RunLogEntry {
    enum class Level { normal, warning, error };
    // At least one; the first normally opens with the time and the level.
    QStringList lines;

    // From the first line only: "[ERROR]" anywhere, else "[WARN]".
    Level level() const;
    bool isIssue() const { return level() != Level::normal; }
    QString joined() const { return lines.join(u'\n'); }
    bool operator==(const RunLogEntry&) const = default;
};

inline constexpr int kRunLogLineLimit = 800;

// The file's text split at line feeds, blank lines at the end dropped, the
// last `limit`; empty when there is no file or it cannot be read. Bytes that
// are not UTF-8 become replacement characters.
QStringList readDebugLogTail(const QString& path, int limit = kRunLogLineLimit);
// A line that opens with a date and a time starts an entry; any other joins
// the last one (or starts the first).
QList<RunLogEntry> groupRunLogLines(const QStringList& lines);

// Masks what a log line must not show: the values of token, password, secret
// and auth fields and query parameters, a link's user name and password,
// Bearer values, and the given token wherever it appears.
QString redactLogText(const QString& text, const QString& token = {});

// Read, masked and grouped: the page's worker.
QList<RunLogEntry> loadRunLog(const QString& path, const QString& token);
// The whole file, masked, for the export; none when it cannot be read.
std::optional<QByteArray> redactedDebugLog(const QString& path, const QString& token);

// "Vantorel" made safe as a file name, then ".log".
QString debugLogExportName();

} // namespace vantorel
