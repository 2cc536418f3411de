// What the logs, connections and requests pages read of their entries: the
// filters, the row and detail texts, and the export's text and name.
#include "pages/main/monitors/LogEntries.h"
#include "pages/main/monitors/TrackerTexts.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vantorel {
namespace {

// The time is fixed, so the exported text can be compared as a whole.
Log entry(LogLevel level, const QString& payload)
{
    return Log {level, payload, u"2024-05-01 10:00:00"_s};
}

// Each case is tried on three logs, one per level, and names itself through what when it fails.
TEST(LogFilter, KeywordsAreLevelNamesAndTheQueryFindsPayloadOrLevel)
{
    // The info and the error payload both hold "dial", so in the combined case only the keyword
    // can tell them apart.
    const Log info = entry(LogLevel::info, u"[TCP] dial Example.com"_s);
    const Log warning = entry(LogLevel::warning, u"slow handshake"_s);
    const Log error = entry(LogLevel::error, u"dial failed"_s);
    struct Case {
        const char* what;
        QStringList keywords;
        QString query;
        bool info, warning, error;
    };
    // Every keyword has to equal the log's level. A log has one level, so two different keywords
    // match nothing, while the same one twice acts like one. The query ignores case and looks at
    // the level name too: WARN finds the warning although its payload, "slow handshake", doesn't
    // hold it.
    const Case cases[] = {
        {"no keyword, no query", {}, u""_s, true, true, true},
        {"one keyword", {u"error"_s}, u""_s, false, false, true},
        {"two different keywords", {u"info"_s, u"error"_s}, u""_s, false, false, false},
        {"the same keyword twice", {u"warning"_s, u"warning"_s}, u""_s, false, true, false},
        {"WARN through the level name", {}, u"WARN"_s, false, true, false},
        {"upper case in the payload", {}, u"EXAMPLE.COM"_s, true, false, false},
        {"query and keyword together", {u"error"_s}, u"dial"_s, false, false, true},
        {"nothing found", {}, u"nowhere"_s, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(logMatches(info, c.keywords, c.query), c.info) << c.what;
        EXPECT_EQ(logMatches(warning, c.keywords, c.query), c.warning) << c.what;
        EXPECT_EQ(logMatches(error, c.keywords, c.query), c.error) << c.what;
    }
}

TEST(LogExport, TextFormsJoinedAndTheDatedName)
{
    EXPECT_EQ(logsToText({}), QString());
    // The line break stands between entries only; nothing follows the last one.
    EXPECT_EQ(logsToText({entry(LogLevel::info, u"a"_s), entry(LogLevel::error, u"b"_s)}),
        u"Log(logLevel: LogLevel.info, payload: a, dateTime: 2024-05-01 10:00:00)\n"
        "Log(logLevel: LogLevel.error, payload: b, dateTime: 2024-05-01 10:00:00)"_s);
    // One minute before midnight: the name takes the date as given and shows nothing of the time.
    EXPECT_EQ(logExportFileName(QDateTime(QDate(2024, 5, 1), QTime(23, 59))), u"Vantorel_2024-05-01.log"_s);
}

TEST(LogColours, LevelsAndTheDarkenedOrange)
{
    EXPECT_FALSE(logLevelColour(LogLevel::info).isValid()) << "info takes the text colour";
    EXPECT_EQ(logLevelColour(LogLevel::debug), QColor::fromRgba(0xFFBDBDBD));
    EXPECT_EQ(logLevelColour(LogLevel::error), QColor::fromRgba(0xFFFF5252));
    EXPECT_EQ(logLevelColour(LogLevel::silent), QColor::fromRgba(0xFF616161));
    // The alpha comes first in this value, so red is FF, green AB and blue 40. The lightness is
    // the mean of the largest and smallest channel, (255 + 64) / 2 / 255, about 0.63, so the
    // warning colour should be near 0.53.
    const QColor orange = QColor::fromRgba(0xFFFFAB40);
    // The tolerance leaves room for rounding in the colour channels.
    EXPECT_NEAR(logLevelColour(LogLevel::warning).lightnessF(), orange.lightnessF() - 0.1, 0.01);
    // The edges of the amount: 0.5 gives the colour back unchanged, and 101 ends at black.
    EXPECT_EQ(darkenColor(orange, 0.5), orange);
    EXPECT_EQ(darkenColor(orange, 101), QColor(Qt::black));
}

// The id joins host and IP, so connections with different addresses differ in it. Start time, uid
// and traffic keep their defaults.
TrackerInfo connection(const QString& host, const QString& ip, QList<QString> chains, const QString& process = {})
{
    TrackerInfo info;
    info.id = host + ip;
    info.metadata.network = u"tcp"_s;
    info.metadata.host = host;
    info.metadata.destinationIP = ip;
    info.metadata.destinationPort = u"443"_s;
    info.metadata.process = process;
    info.chains = std::move(chains);
    return info;
}

TEST(TrackerFilter, QueryPartsMustEachBeFoundAndKeywordsAreChainsOrProcess)
{
    // web has a host, a process and two chains; bare has only an IP and one chain. A case that
    // should find just one of them therefore shows which field was searched.
    const TrackerInfo web = connection(u"www.example.com"_s, u"203.0.113.7"_s, {u"🇯🇵 Tokyo 01"_s, u"Auto Select"_s}, u"Safari"_s);
    const TrackerInfo bare = connection(QString(), u"198.51.100.2"_s, {u"DIRECT"_s});
    struct Case {
        const char* what;
        QString query;
        QStringList keywords;
        bool web, bare;
    };
    // A query without parts lets everything through. Otherwise a part may lie inside any searched
    // field, in any case of letters, and one part found nowhere is enough to fail. Keywords are
    // stricter: they must equal a whole chain name or the process, so "Tokyo" finds the chain as a
    // query but not as a keyword.
    const Case cases[] = {
        {"empty", u""_s, {}, true, true},
        {"only blanks", u"   \t "_s, {}, true, true},
        {"upper case finds a lower-case host", u"EXAMPLE"_s, {}, true, false},
        {"a destination IP only", u"198.51.100"_s, {}, false, true},
        {"the network", u"tcp"_s, {}, true, true},
        {"the process", u"safari"_s, {}, true, false},
        {"a chain name with a blank", u"Tokyo 01"_s, {}, true, false},
        // Two chips joined by a blank: each name is found, though the joined
        // chain text never holds the blank between them.
        {"two chips", u"🇯🇵 Tokyo 01 Auto Select"_s, {}, true, false},
        {"a part found nowhere", u"Tokyo nowhere"_s, {}, false, false},
        {"a keyword that is a chain", u""_s, {u"DIRECT"_s}, false, true},
        {"a keyword that is the process", u""_s, {u"Safari"_s}, true, false},
        {"a keyword that is part of a chain only", u""_s, {u"Tokyo"_s}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(matchesTrackerFilter(web, c.query, c.keywords), c.web) << c.what;
        EXPECT_EQ(matchesTrackerFilter(bare, c.query, c.keywords), c.bare) << c.what;
    }

    TrackerInfosState state;
    // The same connection stands in the list twice, to show that equal entries are not merged.
    state.trackerInfos = {bare, web, bare};
    state.query = u"DIRECT"_s;
    // The outer parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(filterTrackerInfos(state), (QList<TrackerInfo> {bare, bare})) << "order kept, nothing sorted";
}

TEST(TrackerRow, TitleProcessAndSubtitle)
{
    // The slash stands only between a host and an IP. With one of them missing, the other goes
    // straight before the port.
    EXPECT_EQ(trackerTitle(connection(QString(), u"1.2.3.4"_s, {})), u"tcp://1.2.3.4:443"_s);
    EXPECT_EQ(trackerTitle(connection(u"a.example"_s, u"1.2.3.4"_s, {})), u"tcp://a.example/1.2.3.4:443"_s);
    EXPECT_EQ(trackerTitle(connection(u"a.example"_s, QString(), {})), u"tcp://a.example:443"_s);

    TrackerInfo info = connection(u"a.example"_s, u"1.2.3.4"_s, {}, u"curl"_s);
    EXPECT_EQ(trackerProcessText(info.metadata), u"curl"_s) << "a uid of 0 adds nothing";
    info.metadata.uid = 501;
    EXPECT_EQ(trackerProcessText(info.metadata), u"curl(501)"_s);
    // A name of blanks counts as no process at all.
    info.metadata.process = u"  "_s;
    info.metadata.uid = 0;
    EXPECT_EQ(trackerProcessText(info.metadata), QString());

    // The current time is passed in, so the age comes out exact: 120 seconds are 2 minutes.
    const QDateTime now(QDate(2024, 5, 1), QTime(12, 0));
    info.start = DateTime::fromQDateTime(now.addSecs(-120));
    info.upload = 1536;
    info.download = 2 * 1024 * 1024;
    // The process is still the blank one from above, so its part goes together with its separator
    // dot.
    EXPECT_EQ(trackerSubtitle(info, now), u"2 minutes ago · 1.5KB ↑ 2MB ↓"_s) << "no process part";
    info.metadata.process = u"curl"_s;
    info.metadata.uid = 7;
    EXPECT_EQ(trackerSubtitle(info, now), u"2 minutes ago · curl(7) · 1.5KB ↑ 2MB ↓"_s);
}

TEST(TrackerDetails, RowsInOrderAndThoseWhoseConditionFailsLeftOut)
{
    TrackerInfo info;
    // The milliseconds, 42, must not show up in the creation time, while hour, minute and second
    // are padded to two digits.
    info.start = DateTime::fromQDateTime(QDateTime(QDate(2024, 5, 1), QTime(9, 5, 1, 42)));
    info.metadata.network = u"udp"_s;
    info.rule = u"Match"_s;
    info.upload = 10;
    info.download = 2048;
    // Reduces the rows to their label keys, so that presence and order are checked in one
    // comparison.
    const auto keys = [](const QList<DetailRow>& rows) {
        QStringList list;
        for (const DetailRow& row : rows)
            list.append(row.labelKey);
        return list;
    };
    const QList<DetailRow> sparse = connectionDetailRows(info);
    // These rows show even for a nearly empty connection. Without a payload the rule stands alone,
    // with no parentheses.
    EXPECT_EQ(keys(sparse), (QStringList {u"creationTime"_s, u"networkType"_s, u"rule"_s, u"upload"_s, u"download"_s}));
    EXPECT_EQ(sparse.at(0).value, u"2024-05-01 09:05:01"_s);
    EXPECT_EQ(sparse.at(2).value, u"Match"_s);
    EXPECT_EQ(sparse.at(4).value, u"2KB"_s);

    // A reference, so filling it in changes info itself.
    Metadata& m = info.metadata;
    m.process = u"curl"_s;
    m.uid = 501;
    info.rulePayload = u"example.com"_s;
    m.host = u"a.example"_s;
    m.sourceIP = u"192.168.1.2"_s;
    m.sourcePort = u"50000"_s;
    // destinationPort stays empty on purpose, for the check of the destination below.
    m.destinationIP = u"203.0.113.7"_s;
    m.destinationGeoIP = {u"JP"_s, u"AS"_s};
    m.destinationIPASN = u"AS2000 Example"_s;
    m.dnsMode = DnsMode::fakeIp;
    m.specialProxy = u"p"_s;
    m.specialRules = u"r"_s;
    m.remoteDestination = u"203.0.113.7"_s;
    const QList<DetailRow> full = connectionDetailRows(info);
    // Optional rows have fixed places and are not just added at the end: process, for example,
    // comes between creationTime and networkType.
    EXPECT_EQ(keys(full),
        (QStringList {u"creationTime"_s, u"process"_s, u"networkType"_s, u"rule"_s, u"host"_s, u"source"_s,
            u"destination"_s, u"upload"_s, u"download"_s, u"destinationGeoIP"_s, u"destinationIPASN"_s, u"dnsMode"_s,
            u"specialProxy"_s, u"specialRules"_s, u"remoteDestination"_s}));
    // An absent key gives an empty string, so a missing row fails the comparisons below, which all
    // expect text.
    const auto value = [&full](const char16_t* key) {
        for (const DetailRow& row : full)
            if (row.labelKey == QStringView(key))
                return row.value;
        return QString();
    };
    EXPECT_EQ(value(u"process"), u"curl(501)"_s);
    EXPECT_EQ(value(u"rule"), u"Match(example.com)"_s);
    EXPECT_EQ(value(u"source"), u"192.168.1.2:50000"_s);
    EXPECT_EQ(value(u"destination"), u"203.0.113.7"_s) << "no port, no colon";
    EXPECT_EQ(value(u"destinationGeoIP"), u"JP AS"_s);
    EXPECT_EQ(value(u"dnsMode"), u"fakeIp"_s);
}

} // namespace
} // namespace vantorel
