/*
 * Turns the debug-log file into masked text, as entries for a page or as bytes for an export. Both
 * paths read the whole file through readText and mask it line by line with redactLogText; the
 * page's path first cuts the text to its last lines and groups them after masking. Nothing is kept
 * between calls but the compiled patterns, so a worker thread can run either path.
 */
#include "pages/panel/more/RunLog.h"

#include "common/AppVersion.h"
#include "common/AppPaths.h"

#include <QFile>
#include <QRegularExpression>

#include <optional>

namespace vantorel {

RunLogEntry::Level RunLogEntry::level() const
{
    // value(0) gives an empty string when the entry has no lines, so such an entry counts as
    // normal.
    const QString first = lines.value(0);
    if (first.contains(u"[ERROR]"))
        return Level::error;
    if (first.contains(u"[WARN]"))
        return Level::warning;
    return Level::normal;
}

namespace {

std::optional<QString> readText(const QString& path)
{
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // readAll hands back what it got even when the read fails midway, so the error is checked
    // afterwards. An empty file is still a success, with empty text.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    // A line cut by a crash must not hide the rest: bad bytes are replaced.
    return QString::fromUtf8(bytes);
}

} // namespace

QStringList readDebugLogTail(const QString& path, int limit)
{
    const std::optional<QString> text = readText(path);
    if (!text)
        return {};
    QStringList lines = text->split(u'\n');
    // Blank lines go before the cut so they do not use up the limit: 1000 lines with 3 blank ones
    // at the end leave 997, and mid(197) keeps the last 800.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    if (lines.size() > limit)
        lines = lines.mid(lines.size() - limit);
    return lines;
}

QList<RunLogEntry> groupRunLogLines(const QStringList& lines)
{
    static const QRegularExpression start(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}"));
    QList<RunLogEntry> entries;
    for (const QString& line : lines) {
        // A tail can begin in the middle of a message, so the first line opens an entry even
        // without a time.
        if (entries.isEmpty() || start.match(line).hasMatch())
            entries.append(RunLogEntry { { line } });
        else
            entries.last().lines.append(line);
    }
    return entries;
}

QString redactLogText(const QString& text, const QString& token)
{
    static const QRegularExpression bearer(QStringLiteral("\\b(Bearer)\\s+[A-Za-z0-9._~+/=-]+"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression userInfo(QStringLiteral("\\b([a-z][a-z0-9+.-]*://)[^/\\s@]+@"),
        QRegularExpression::CaseInsensitiveOption);
    // A secret-named field or query parameter and its value, quoted or not.
    static const QRegularExpression field(
        QStringLiteral("(\\b(?:[A-Za-z0-9_-]*(?:token|password|passwd|secret)|auth[A-Za-z0-9_-]*)[\"']?\\s*[:=]\\s*)"
                       "(\"(?:[^\"\\\\]|\\\\.)*\"|'[^']*'|[^\\s&,;\"'}\\]]+)"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    // An empty token would match at every position and a very short one would hit ordinary words,
    // so the step needs 4 characters.
    if (token.size() >= 4)
        out.replace(token, QStringLiteral("***"));
    out.replace(bearer, QStringLiteral("\\1 ***"));
    out.replace(userInfo, QStringLiteral("\\1***@"));
    QString result;
    qsizetype from = 0;
    for (auto it = field.globalMatch(out); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        result += QStringView(out).mid(from, match.capturedStart(2) - from);
        const QString value = match.captured(2);
        // Only the value is swapped and its quotes stay: token=abc&x=1 becomes token=***&x=1, and
        // "password":"a b" becomes "password":"***".
        if (value == u"***" || value == u"\"***\"" || value == u"'***'")
            result += value;
        else if (value.startsWith(u'"'))
            result += u"\"***\"";
        else if (value.startsWith(u'\''))
            result += u"'***'";
        else
            result += u"***";
        from = match.capturedEnd(2);
    }
    result += QStringView(out).mid(from);
    return result;
}

QList<RunLogEntry> loadRunLog(const QString& path, const QString& token)
{
    QStringList lines = readDebugLogTail(path);
    for (QString& line : lines)
        line = redactLogText(line, token);
    return groupRunLogLines(lines);
}

std::optional<QByteArray> redactedDebugLog(const QString& path, const QString& token)
{
    const std::optional<QString> text = readText(path);
    if (!text)
        return std::nullopt;
    QStringList lines = text->split(u'\n');
    // Masking each line by itself keeps a pattern's white space from running over a line feed into
    // the next line.
    for (QString& line : lines)
        line = redactLogText(line, token);
    return lines.join(u'\n').toUtf8();
}

QString debugLogExportName()
{
    return sanitizeFileName(productName()) + QStringLiteral(".log");
}

} // namespace vantorel
