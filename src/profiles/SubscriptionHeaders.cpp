/*
 * Reads subscription-userinfo style counters and content-disposition file names out of raw header
 * text. Both parsers take an optional value, so an absent header needs no check by the caller. The
 * disposition functions share one quote-aware splitter, while the subscription functions split
 * plainly. The isJoined functions look only at the pieces after the first comma, where a second
 * header line would begin.
 */
#include "profiles/SubscriptionHeaders.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace vantorel {

namespace {

// Takes whole decimal numbers with an optional sign, so "+12" gives 12 while "1.5" and "" give
// none. Digits beyond the qint64 range pass the pattern but fail toLongLong, which also gives
// none.
std::optional<qint64> decimal(const QString& text)
{
    static const QRegularExpression integer(u"^[+-]?[0-9]+$"_s);
    const QString trimmed = text.trimmed();
    if (!integer.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// Splits at the separator wherever it is not inside a quoted string.
QList<QString> splitOutsideQuotes(const QString& value, QChar separator)
{
    QList<QString> parts;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // An escaped character is copied together with its backslash, so \" inside quotes does not
        // end the quoted string.
        if (quoted && c == u'\\' && i + 1 < value.size()) {
            current += c;
            current += value.at(++i);
            continue;
        }
        if (c == u'"')
            quoted = !quoted;
        if (c == separator && !quoted) {
            parts.append(current);
            current.clear();
            continue;
        }
        current += c;
    }
    parts.append(current);
    return parts;
}

// Strips the outer quotes and resolves backslash escapes: "a\"b" becomes a"b. A value without both
// quotes comes back unchanged.
QString unquoted(const QString& value)
{
    if (value.size() < 2 || !value.startsWith(u'"') || !value.endsWith(u'"'))
        return value;
    QString result;
    const QString inner = value.mid(1, value.size() - 2);
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner.at(i) == u'\\' && i + 1 < inner.size())
            ++i;
        result += inner.at(i);
    }
    return result;
}

} // namespace

SubscriptionInfo parseSubscriptionInfo(const std::optional<QString>& value)
{
    SubscriptionInfo info;
    if (!value)
        return info;
    QHash<QString, std::optional<qint64>> values;
    for (const QString& raw : value->split(u';')) {
        const QString part = raw.trimmed();
        if (!part.contains(u'='))
            continue;
        const QList<QString> pieces = part.split(u'=');
        // A repeated key keeps its last value, and an unreadable number is stored as none, which
        // read() turns into 0.
        values.insert(pieces.at(0), decimal(pieces.at(1)));
    }
    const auto read = [&](const QString& key) { return values.value(key).value_or(0); };
    info.upload = read(u"upload"_s);
    info.download = read(u"download"_s);
    info.total = read(u"total"_s);
    info.expire = read(u"expire"_s);
    return info;
}

std::optional<QString> dispositionFileName(const std::optional<QString>& value)
{
    if (!value)
        return std::nullopt;
    QHash<QString, QString> parameters;
    const QList<QString> parts = splitOutsideQuotes(*value, u';');
    // Part 0 is the disposition type, such as attachment, so parameters start at 1.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString part = parts.at(i).trimmed();
        const qsizetype equals = part.indexOf(u'=');
        if (equals <= 0)
            continue;
        const QString name = part.left(equals).trimmed().toLower();
        // The first of a repeated parameter counts.
        if (!parameters.contains(name))
            parameters.insert(name, unquoted(part.mid(equals + 1).trimmed()));
    }
    if (const auto extended = parameters.constFind(u"filename*"_s); extended != parameters.cend()) {
        // For UTF-8''a%20b the second piece is a%20b, giving "a b". Without the two apostrophes
        // the plain filename is tried.
        const QList<QString> pieces = extended->split(u"''"_s);
        if (pieces.size() >= 2)
            return QUrl::fromPercentEncoding(pieces.at(1).toUtf8());
    }
    if (const auto plain = parameters.constFind(u"filename"_s); plain != parameters.cend())
        return *plain;
    return std::nullopt;
}

bool isJoinedSubscriptionInfo(const QString& value)
{
    const QList<QString> pieces = value.split(u',');
    // "total=1,000" stays single because "000" has no '='; "total=1, total=2" counts as joined.
    return std::any_of(pieces.cbegin() + 1, pieces.cend(), [](const QString& piece) { return piece.contains(u'='); });
}

bool isJoinedDisposition(const QString& value)
{
    // The type must be followed by ';' or the end, so a piece such as "inline.txt" is not taken
    // for a new value.
    static const QRegularExpression dispositionType(
        u"^(attachment|inline|form-data)\\s*(;|$)"_s, QRegularExpression::CaseInsensitiveOption);
    const QList<QString> pieces = splitOutsideQuotes(value, u',');
    return std::any_of(pieces.cbegin() + 1, pieces.cend(),
        [](const QString& piece) { return dispositionType.match(piece.trimmed()).hasMatch(); });
}

} // namespace vantorel
