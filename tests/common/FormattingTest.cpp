/*
 * Pins the texts shown for traffic, numbers, times and labels, and a few small helpers for shell
 * quoting, URL hosts, the local address and the proxy rule. The tests are mostly tables of input
 * and expected output, with values on both sides of each point where the result changes. Functions
 * that depend on the present take the time as an argument where an exact answer is checked.
 */
#include "common/Formatting.h"

#include <gtest/gtest.h>

using namespace vantorel;
using namespace Qt::StringLiterals;

TEST(Formatting, TrafficShow)
{
    // Units step by 1024: 1536 / 1024 gives 1.5KB, and 1048064 is still 1023.5KB, just short of a
    // megabyte. TB is the largest unit, so 1024 of them stay 1024TB.
    const std::pair<double, const char16_t*> cases[] = {
        {0, u"0B"},
        {1023, u"1023B"},
        {1024, u"1KB"},
        {1536, u"1.5KB"},
        {1048064, u"1023.5KB"},
        {1099511627776.0, u"1TB"},
        {1024.0 * 1099511627776.0, u"1024TB"},
        {1572864, u"1.5MB"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(toTrafficShow(bytes).show(), QString::fromUtf16(text)) << bytes;
    EXPECT_EQ(toTrafficShow(1536), (TrafficShow {u"1.5"_s, u"KB"_s}));
    EXPECT_EQ(toTrafficShow(1536).toString(), u"TrafficShow(value: 1.5, unit: KB)"_s);
}

TEST(Formatting, OneDecimalTrimmed)
{
    // A trailing ".0" is dropped, so 10.04 becomes "10". Exact halves round away from zero (1.25
    // to 1.3), but 1.15 is stored slightly below its written value and gives 1.1.
    const std::pair<double, const char16_t*> cases[] = {
        {10.04, u"10"}, {0.96, u"1"}, {3.14, u"3.1"}, {1.25, u"1.3"}, {0.75, u"0.8"}, {1.15, u"1.1"}, {100, u"100"},
        {0, u"0"}, {-2.5, u"-2.5"}, {1023.5, u"1023.5"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(formatOneDecimalTrimmed(value), QString::fromUtf16(text)) << value;
}

TEST(Formatting, RelativeTime)
{
    const QDateTime now = QDateTime::fromString(u"2025-06-01T12:00:00"_s, Qt::ISODate);
    // Counts are rounded down, with 30 days to a month and 365 to a year. So 364 days are 12
    // months, one more day is 1 year, and 800 days are 2 years.
    const std::pair<qint64, const char16_t*> secondsAgo[] = {
        {0, u"Just now"},
        {59, u"Just now"},
        {60, u"1 minute ago"},
        {59 * 60, u"59 minutes ago"},
        {3600, u"1 hour ago"},
        {23 * 3600 + 3599, u"23 hours ago"},
        {86400, u"1 day ago"},
        {29 * 86400, u"29 days ago"},
        {30 * 86400, u"1 month ago"},
        {364 * 86400, u"12 months ago"},
        {365 * 86400, u"1 year ago"},
        {800 * 86400, u"2 years ago"},
    };
    for (const auto& [seconds, text] : secondsAgo)
        EXPECT_EQ(relativeTimeText(now.addSecs(-seconds), now), QString::fromUtf16(text)) << seconds;
    EXPECT_EQ(describeFileInfo(1536, now.addSecs(-120), now), u"1.5KB  \u00b7  2 minutes ago"_s);
}

TEST(Formatting, DatesAndTimes)
{
    // The 42 milliseconds show that the plain format drops them and the log format pads them to
    // three digits, ".042".
    const QDateTime time(QDate(2025, 3, 7), QTime(9, 5, 1, 42), Qt::LocalTime);
    EXPECT_EQ(formatDateTimeToSeconds(time), u"2025-03-07 09:05:01"_s);
    EXPECT_EQ(formatDateStamp(time), u"2025-03-07"_s);
    EXPECT_EQ(formatLogTimestamp(time), u"2025-03-07 09:05:01.042"_s);
    // This reads the real time, so only the length can be checked: 19 characters, as in
    // "2025-03-07 09:05:01".
    EXPECT_EQ(nowText().size(), 19);
    EXPECT_TRUE(isPast(time));
    // The comparison is strict: a moment is not past at that same moment.
    EXPECT_FALSE(isPast(time, time));
}

TEST(Formatting, RunTimeClock)
{
    // Part seconds are cut off, and hours run on past a day: 3,723,000 ms is 1 h, 2 min and 3 s,
    // and a full day is 24:00:00. From 100 hours (360,000,000 ms) the text stays at 99:59:59, and
    // no value reads as zero.
    const std::pair<std::optional<qint64>, const char16_t*> cases[] = {
        { std::nullopt, u"00:00:00" },
        { 0, u"00:00:00" },
        { 999, u"00:00:00" },
        { 3'723'000, u"01:02:03" },
        { 86'400'000, u"24:00:00" },
        { 359'999'999, u"99:59:59" },
        { 360'000'000, u"99:59:59" },
        { 900'000'000, u"99:59:59" },
    };
    for (const auto& [milliseconds, text] : cases)
        EXPECT_EQ(formatRunTime(milliseconds), QString::fromUtf16(text)) << milliseconds.value_or(-1);
    EXPECT_EQ(twoDigits(0), u"00"_s);
    EXPECT_EQ(twoDigits(7), u"07"_s);
    EXPECT_EQ(twoDigits(42), u"42"_s);
    // Only the last two digits are kept, so larger numbers lose their front.
    EXPECT_EQ(twoDigits(123), u"23"_s);
}

TEST(Formatting, FirstNonEmptyTextAndLabels)
{
    EXPECT_EQ(firstNonEmptyText(u"  a  "_s, {u"b"_s}), u"a"_s);
    // Missing and blank entries are both passed over, and the winner comes back trimmed. With
    // nothing usable the result is empty.
    EXPECT_EQ(firstNonEmptyText(u"   "_s, {std::nullopt, u" "_s, u" b "_s, u"c"_s}), u"b"_s);
    EXPECT_EQ(firstNonEmptyText(std::nullopt, {}), QString());
    // A blank label counts as none, so the id is shown instead.
    EXPECT_EQ(displayLabel(4096, u"   "_s), u"4096"_s);
    EXPECT_EQ(displayLabel(4096, std::nullopt), u"4096"_s);
    EXPECT_EQ(displayLabel(4096, u" Home "_s), u"Home"_s);
}

TEST(Formatting, ShellQuoteAndHost)
{
    EXPECT_EQ(shellQuote(u"/Applications/My App/core"_s), u"'/Applications/My App/core'"_s);
    // A single quote can't stand inside single quotes, so the text is closed, an escaped quote is
    // added, and the quoting opens again.
    EXPECT_EQ(shellQuote(u"it's"_s), u"'it'\\''s'"_s);
    // The host comes back in lower case, without scheme, port or path.
    EXPECT_EQ(wrappedUriHost(QUrl(u"https://Example.com:8443/path"_s)), u"example.com"_s);
}

TEST(Formatting, LocalIpAddress)
{
    // en0 with IPv6 only beats a utun with IPv4: the name key comes first.
    EXPECT_EQ(pickLocalIpAddress({{u"utun3"_s, {u"10.8.0.2"_s}, {}}, {u"en0"_s, {}, {u"fd00::1"_s}}}), u"fd00::1"_s);
    // The bridge name earns no such preference: here the IPv4 address wins, though its interface
    // is listed second.
    EXPECT_EQ(pickLocalIpAddress({{u"bridge0"_s, {}, {u"fd00::2"_s}}, {u"utun3"_s, {u"10.8.0.2"_s}, {}}}), u"10.8.0.2"_s);
    // Within one interface, IPv4 goes before IPv6.
    EXPECT_EQ(pickLocalIpAddress({{u"Wi-Fi"_s, {u"192.168.1.5"_s}, {u"fe80::1"_s}}}), u"192.168.1.5"_s);
    EXPECT_EQ(pickLocalIpAddress({{u"en1"_s, {}, {}}}), QString());
    EXPECT_EQ(pickLocalIpAddress({}), QString());
}

TEST(Formatting, AppHttpProxy)
{
    AccountServiceHosts hosts;
    // Hosts are compared without regard to case, so the two spellings make one entry.
    hosts.add(u"API.Example.org"_s);
    hosts.add(u"api.example.org"_s);
    EXPECT_EQ(hosts.hosts().size(), 1);
    // Loopback and the account service's hosts are reached directly even while the proxy runs.
    // Other hosts go through the local port only when isStart is true, as the last two rows show
    // with the same address.
    const struct {
        const char16_t* url;
        bool isStart;
        const char16_t* rule;
    } cases[] = {
        {u"http://127.0.0.1:9090/x", true, u"DIRECT"},
        {u"https://api.example.org/v1", true, u"DIRECT"},
        {u"https://other.example.org/", true, u"PROXY localhost:7890"},
        {u"https://other.example.org/", false, u"DIRECT"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolveAppHttpProxy(QUrl(QString::fromUtf16(c.url)), c.isStart, 7890, hosts), QString::fromUtf16(c.rule))
            << QString::fromUtf16(c.url).toStdString();
}
