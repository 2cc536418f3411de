/*
 * Converts between microsecond instants, QDateTime and ISO 8601 text. QDateTime holds only
 * milliseconds, so formatting and parsing carry the microseconds separately: format appends them
 * after the milliseconds, parse adds them to the converted instant.
 */
#include "model/DateTime.h"

#include <QRegularExpression>
#include <QStringBuilder>
#include <QTimeZone>

#include <chrono>

namespace vantorel {

namespace {
// C++ division rounds towards zero; this one rounds down, so instants before the epoch split
// correctly: -1 by 1000 gives -1, and floorMod gives 999.
qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}
qint64 floorMod(qint64 a, qint64 b)
{
    return a - floorDiv(a, b) * b;
}
} // namespace

DateTime DateTime::fromQDateTime(const QDateTime& value)
{
    // A time spec other than Qt::UTC, a fixed offset included, sets the local flag; the instant
    // stays the same.
    return DateTime(value.toMSecsSinceEpoch() * 1000, value.timeSpec() == Qt::UTC);
}

DateTime DateTime::now()
{
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return DateTime(std::chrono::duration_cast<std::chrono::microseconds>(since).count(), false);
}

DateTime DateTime::nowUtc()
{
    return now().toUtc();
}

QDateTime DateTime::toQDateTime() const
{
    return QDateTime::fromMSecsSinceEpoch(floorDiv(m_us, 1000), m_utc ? Qt::UTC : Qt::LocalTime);
}

QString DateTime::format(QChar separator) const
{
    const QDateTime value = toQDateTime();
    const qint64 subMillis = floorMod(m_us, 1000);
    QString text = value.date().toString(u"yyyy-MM-dd") % separator % value.time().toString(u"HH:mm:ss.zzz");
    // Padded to three digits, so 7 microseconds after .042 read .042007.
    if (subMillis != 0)
        text += QStringLiteral("%1").arg(subMillis, 3, 10, QLatin1Char('0'));
    if (m_utc)
        text += u'Z';
    return text;
}

QString DateTime::toString() const
{
    return format(u' ');
}
QString DateTime::toIso8601() const
{
    return format(u'T');
}

std::optional<DateTime> DateTime::parse(QStringView text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[T ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?\s?(?:(Z|z)|([+-])(\d\d)(?::?(\d\d))?)?)?$)"));
    const auto match = pattern.match(text.toString());
    if (!match.hasMatch())
        return std::nullopt;
    // Groups that took no part count as 0, which makes a bare date midnight.
    const auto number
        = [&](int group) { return match.capturedView(group).isEmpty() ? 0 : match.capturedView(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    if (!date.isValid())
        return std::nullopt;
    const int hour = number(4);
    const int minute = number(5);
    const int second = number(6);
    // An hour of 24 or a second of 60 is refused rather than carried over.
    if (hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    qint64 fractionUs = 0;
    if (const QStringView fraction = match.capturedView(7); !fraction.isEmpty()) {
        // Digits past the microseconds are dropped.
        const QString six = QString(fraction.left(6).toString() + QStringLiteral("000000")).left(6);
        // Padding on the right keeps the place value: a fraction of .5 becomes 500000.
        fractionUs = six.toLongLong();
    }
    const QTime time(hour, minute, second);
    const bool zulu = match.capturedLength(8) > 0;
    const bool offset = match.capturedLength(9) > 0;
    if (zulu || offset) {
        qint64 ms = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
        if (offset) {
            const qint64 minutes = number(10) * 60 + number(11);
            // An offset ahead of UTC is subtracted: 09:00+02:00 takes off 120 minutes and gives
            // 07:00 UTC.
            ms -= (match.capturedView(9) == u"-" ? -1 : 1) * minutes * 60000;
        }
        return DateTime(ms * 1000 + fractionUs, true);
    }
    const QDateTime local(date, time, Qt::LocalTime);
    if (!local.isValid())
        return std::nullopt;
    return DateTime(local.toMSecsSinceEpoch() * 1000 + fractionUs, false);
}

} // namespace vantorel
