/*
 * Turns times, sizes, numbers, labels and addresses into short texts, and chooses between a direct
 * connection and the local proxy for a request. Bigger formatters build on smaller ones:
 * describeFileInfo() joins toTrafficShow() and relativeTimeText(), and formatRunTime() uses
 * twoDigits(). The state that changes between calls is the host set of AccountServiceHosts.
 * collectCandidateHosts() fills it through add(), and resolveAppHttpProxy() reads it, so a host
 * must be collected before its requests can bypass a running proxy.
 */
#include "common/Formatting.h"

#include <QStringBuilder>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vantorel {

QString formatDateTimeToSeconds(const QDateTime& time)
{
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString nowText()
{
    return formatDateTimeToSeconds(QDateTime::currentDateTime());
}

QString formatDateStamp(const QDateTime& time)
{
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd"));
}

QString formatLogTimestamp(const QDateTime& time)
{
    const QDateTime local = time.toLocalTime();
    // The year in full, without padding; the rest zero-padded.
    return QString::number(local.date().year()) % u'-' % local.toString(QStringLiteral("MM-dd HH:mm:ss.zzz"));
}

bool isPast(const QDateTime& time, const QDateTime& now)
{
    return time < now;
}

namespace {
// Both texts are captured by value because the returned function outlives the arguments.
std::function<QString(qint64)> counted(QString singular, QString pluralSuffix)
{
    return [singular, pluralSuffix](qint64 n) { return n == 1 ? singular : QString::number(n) + pluralSuffix; };
}
} // namespace

const RelativeTimeTexts& englishRelativeTimeTexts()
{
    // The entries follow the field order of RelativeTimeTexts; swapping two would compile and show
    // the wrong unit.
    static const RelativeTimeTexts texts {
        [] { return QStringLiteral("Just now"); },
        counted(QStringLiteral("1 minute ago"), QStringLiteral(" minutes ago")),
        counted(QStringLiteral("1 hour ago"), QStringLiteral(" hours ago")),
        counted(QStringLiteral("1 day ago"), QStringLiteral(" days ago")),
        counted(QStringLiteral("1 month ago"), QStringLiteral(" months ago")),
        counted(QStringLiteral("1 year ago"), QStringLiteral(" years ago")),
    };
    return texts;
}

QString relativeTimeText(const QDateTime& moment, const QDateTime& now, const RelativeTimeTexts& texts)
{
    const qint64 ms = moment.msecsTo(now);
    // Whole days, cut toward zero, choose the unit, with months of 30 days and years of 365: 29
    // days stay days, 30 give 1 month, 364 give 12 months and 365 give 1 year.
    const qint64 days = ms / 86400000;
    if (days > 364)
        return texts.yearsAgo(days / 365);
    if (days > 29)
        return texts.monthsAgo(days / 30);
    if (days > 0)
        return texts.daysAgo(days);
    if (const qint64 hours = ms / 3600000; hours > 0)
        return texts.hoursAgo(hours);
    const qint64 minutes = ms / 60000;
    // A moment after now has a negative distance, fails every test above and ends here as "just
    // now".
    if (minutes < 1)
        return texts.justNow();
    return texts.minutesAgo(minutes);
}

QString describeFileInfo(
    qint64 size, const QDateTime& lastModified, const QDateTime& now, const RelativeTimeTexts& texts)
{
    return toTrafficShow(double(size)).show() % u"  \u00b7  " % relativeTimeText(lastModified, now, texts);
}

TrafficShow toTrafficShow(double bytes)
{
    static const QString units[] = { QStringLiteral("B"), QStringLiteral("KB"), QStringLiteral("MB"),
        QStringLiteral("GB"), QStringLiteral("TB") };
    double value = bytes;
    int index = 0;
    // The index limit keeps the lookup inside units, so sizes beyond 1024 TB stay in TB with a
    // growing number.
    while (value >= 1024 && index < 4) {
        value /= 1024;
        ++index;
    }
    return TrafficShow { formatOneDecimalTrimmed(value), units[index] };
}

QString formatOneDecimalTrimmed(double value)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? QStringLiteral("NaN")
                                 : (value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity"));
    double rounded = value;
    // printf rounds an exact tie (x.25, x.75) to even; ties go away from zero here.
    const double quarters = std::fabs(value) * 4;
    // An exact tie is an odd whole number of quarters: 1.25 gives 5, so (floor(12.5) + 1) / 10
    // makes 1.3 where printf would print 1.2. Doubles from the limit of 2^53 quarters upward have
    // no quarter fractions left.
    if (quarters < 9007199254740992.0 && std::trunc(quarters) == quarters && std::fmod(quarters, 2) == 1)
        rounded = std::copysign((std::floor(std::fabs(value) * 10) + 1) / 10, value);
    // The largest double has 309 digits before the point, so sign, decimal and terminator fit too.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.1f", rounded);
    QString text = QString::fromLatin1(buffer);
    // Only zeros after the point may go: 10.0 becomes 10, not 1.
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

QString twoDigits(qint64 value)
{
    const QString text = u'0' + QString::number(value);
    return text.right(2);
}

QString formatRunTime(std::optional<qint64> milliseconds)
{
    if (!milliseconds)
        return QStringLiteral("00:00:00");
    const double seconds = double(*milliseconds) / 1000.0;
    const auto hours = qint64(std::floor(seconds / 3600));
    // twoDigits() keeps the last two characters, so without this cap 100 hours would read as 00.
    if (hours > 99)
        return QStringLiteral("99:59:59");
    // 3725000 ms are 3725 s: 1 hour, 62.08 minutes modulo 60 gives 2, and 5 seconds remain, so
    // 01:02:05.
    const auto minutes = qint64(std::floor(std::fmod(seconds / 60, 60)));
    const auto rest = qint64(std::floor(std::fmod(seconds, 60)));
    return twoDigits(hours) + u':' + twoDigits(minutes) + u':' + twoDigits(rest);
}

QString firstNonEmptyText(const std::optional<QString>& primary, const QList<std::optional<QString>>& fallbacks)
{
    if (primary) {
        const QString trimmed = primary->trimmed();
        if (!trimmed.isEmpty())
            return trimmed;
    }
    for (const auto& fallback : fallbacks) {
        if (!fallback)
            continue;
        const QString trimmed = fallback->trimmed();
        if (!trimmed.isEmpty())
            return trimmed;
    }
    return {};
}

QString displayLabel(qint64 id, const std::optional<QString>& label)
{
    return firstNonEmptyText(label, { QString::number(id) });
}

QString shellQuote(const QString& text)
{
    QString escaped = text;
    // A POSIX shell has no escape inside single quotes, so each quote closes the string, adds an
    // escaped quote and opens it again.
    escaped.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' % escaped % u'\'';
}

QString wrappedUriHost(const QUrl& url)
{
    return url.host();
}

QString pickLocalIpAddress(const QList<InterfaceAddresses>& interfaces)
{
    const auto preferred = [](const InterfaceAddresses& i) {
        const QString name = i.name.toLower();
        return name.contains(u"wlan") || name.contains(u"wi-fi") || name == u"en0" || name == u"eth0";
    };
    QList<InterfaceAddresses> sorted = interfaces;
    // Preference by name outranks having IPv4, so a preferred interface with only IPv6 still beats
    // another one with IPv4. The stable sort keeps the given order among equals, and interfaces
    // without addresses are passed over below.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const InterfaceAddresses& a, const InterfaceAddresses& b) {
        if (preferred(a) != preferred(b))
            return preferred(a);
        return !a.ipv4.isEmpty() && b.ipv4.isEmpty();
    });
    for (const auto& i : std::as_const(sorted)) {
        if (!i.ipv4.isEmpty())
            return i.ipv4.first();
        if (!i.ipv6.isEmpty())
            return i.ipv6.first();
    }
    return {};
}

AccountServiceHosts& AccountServiceHosts::instance()
{
    static AccountServiceHosts hosts;
    return hosts;
}

void AccountServiceHosts::add(const QString& host)
{
    const QString lower = host.toLower();
    if (!lower.isEmpty())
        m_hosts.insert(lower);
}

void AccountServiceHosts::collectCandidateHosts(const QList<QString>& candidates)
{
    for (const QString& candidate : candidates) {
        QString text = candidate.trimmed();
        // Without a scheme, QUrl reads "host/v1" as a relative path and host() is empty. Only the
        // host is used, so the scheme's text doesn't matter.
        if (!text.contains(QStringLiteral("://")))
            text.prepend(QStringLiteral("scheme://"));
        add(QUrl(text).host());
    }
}

QString resolveAppHttpProxy(const QUrl& url, bool isStart, int mixedPort, const AccountServiceHosts& hosts)
{
    const QString host = url.host();
    if (host == u"127.0.0.1")
        return QStringLiteral("DIRECT");
    // Checked before isStart so that account hosts are reached directly even while the proxy runs.
    if (!host.isEmpty() && hosts.contains(host))
        return QStringLiteral("DIRECT");
    if (isStart)
        return u"PROXY localhost:" % QString::number(mixedPort);
    return QStringLiteral("DIRECT");
}

} // namespace vantorel
