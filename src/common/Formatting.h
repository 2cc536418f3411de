#pragma once

// Small shared formatters and helpers. All dates and times are local time.

#include "common/OrderedSet.h"
#include "common/TrafficShow.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace vantorel {

// YYYY-MM-DD hh:mm:ss of now / of the given time.
QString nowText();
QString formatDateTimeToSeconds(const QDateTime& time);
// YYYY-MM-DD.
QString formatDateStamp(const QDateTime& time);
// The debug-log form: year in full, then -MM-DD hh:mm:ss.mmm.
QString formatLogTimestamp(const QDateTime& time);
// The number with a "0" in front, cut to its last two characters: 5 -> 05.
QString twoDigits(qint64 value);
// hh:mm:ss of a run time; "00:00:00" for none; "99:59:59" from 100 hours on.
QString formatRunTime(std::optional<qint64> milliseconds);
// Strictly before now.
bool isPast(const QDateTime& time, const QDateTime& now = QDateTime::currentDateTime());

// The counted phrases of relativeTimeText; the localisation layer provides the
// current language's, English is the default.
struct RelativeTimeTexts {
    std::function<QString()> justNow;
    std::function<QString(qint64)> minutesAgo;
    std::function<QString(qint64)> hoursAgo;
    std::function<QString(qint64)> daysAgo;
    std::function<QString(qint64)> monthsAgo;
    std::function<QString(qint64)> yearsAgo;
};
const RelativeTimeTexts& englishRelativeTimeTexts();

// How long ago a past moment was: years past 364 days, months past 29, then days, hours, minutes.
QString relativeTimeText(const QDateTime& moment, const QDateTime& now = QDateTime::currentDateTime(),
    const RelativeTimeTexts& texts = englishRelativeTimeTexts());
// "<size>  ·  <relative time>".
QString describeFileInfo(qint64 size, const QDateTime& lastModified,
    const QDateTime& now = QDateTime::currentDateTime(), const RelativeTimeTexts& texts = englishRelativeTimeTexts());

// Divides by 1024 up to TB: 1536 -> 1.5KB, 1023 -> 1023B.
TrafficShow toTrafficShow(double bytes);
// One decimal, rounded to nearest (ties away from zero), trailing zeros and point removed.
QString formatOneDecimalTrimmed(double value);

// The primary trimmed when not blank, else the first non-blank fallback trimmed, else "".
QString firstNonEmptyText(const std::optional<QString>& primary, const QList<std::optional<QString>>& fallbacks = {});
// A profile's label, or its id when the label is blank.
QString displayLabel(qint64 id, const std::optional<QString>& label);

// POSIX single-quoted: 'it'\''s'.
QString shellQuote(const QString& text);
// The host of a web address.
QString wrappedUriHost(const QUrl& url);

// One network interface with the texts of its addresses (loopback and link-local already left out).
struct InterfaceAddresses {
    QString name;
    QList<QString> ipv4;
    QList<QString> ipv6;
};
// The preferred local address: Wi-Fi and en0/eth0 first, then interfaces with IPv4;
// the first interface with any address, IPv4 first; "" when none.
QString pickLocalIpAddress(const QList<InterfaceAddresses>& interfaces);

// The hosts of every candidate address of the account API (lower case), in insertion order.
// The process-wide instance only grows: account host discovery fills it, the app's proxy
// choice and the core configuration's direct rules read it.
class AccountServiceHosts final {
public:
    static AccountServiceHosts& instance();
    void add(const QString& host);
    // Adds the host of each candidate base URL (trimmed, "scheme://" put in front when it
    // has none); empty hosts are skipped.
    void collectCandidateHosts(const QList<QString>& candidates);
    bool contains(const QString& host) const { return m_hosts.contains(host.toLower()); }
    const OrderedSet<QString>& hosts() const { return m_hosts; }

private:
    OrderedSet<QString> m_hosts;
};

// "DIRECT" for 127.0.0.1 and account-service hosts, "PROXY localhost:<port>" while the proxy runs, else "DIRECT".
QString resolveAppHttpProxy(
    const QUrl& url, bool isStart, int mixedPort, const AccountServiceHosts& hosts = AccountServiceHosts::instance());

} // namespace vantorel
