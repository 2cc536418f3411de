/*
 * Covers the debug log file, the capped list and the app log sink. Log calls queue their work, so
 * the tests call waitForWrites before they read the file or touch its folder, and queued
 * operations take effect in call order. The log finds its file through a function it is given,
 * which lets the tests place it in a temporary home or make it fail. The list and the sink are
 * tested without any file.
 */
#include "common/AppLog.h"
#include "common/AppPaths.h"
#include "common/CappedList.h"
#include "common/DebugLogFile.h"

#include "TempHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace vantorel;
using namespace Qt::StringLiterals;

namespace {

class DebugLog : public test::TempHome {
protected:
    QString logPath() const { return path(u"logs/Vantorel.log"_s); }
    // The path function also creates the logs folder, through getLogsDirPath. The name has no
    // unsafe characters, so the result is the same file that logPath names.
    std::unique_ptr<DebugLogFile> makeLog()
    {
        return std::make_unique<DebugLogFile>([this] {
            AppPaths paths(home(), home(), std::nullopt);
            return QDir(paths.getLogsDirPath()).filePath(sanitizeFileName(u"Vantorel"_s) + u".log");
        });
    }
    // Gives an empty string when the file can't be opened. Call it after waitForWrites, or queued
    // lines may be missing.
    QString read() const
    {
        QFile file(logPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll());
    }
    // Prepares a file before any log object exists, so it has to make the logs folder itself.
    void write(const QByteArray& bytes) const
    {
        QDir().mkpath(path(u"logs"_s));
        QFile file(logPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
};

// Group 1 is the level and group 2 the text. Lines of a stack trace have no such prefix and don't
// match.
const QRegularExpression kLine(u"^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} \\[(INFO|WARN|ERROR)\\] (.*)$"_s);

} // namespace

TEST_F(DebugLog, LineFormatAndEntryKinds)
{
    auto log = makeLog();
    log->debugLogInfo(u"started"_s);
    log->logWarning(u"careful"_s);
    log->logError(u"failed"_s, u"boom"_s);
    log->logError(u"with stack"_s, u"boom"_s, u"#0 main\n#1 start"_s);
    log->logEvent(u"core"_s, u"auto recover"_s, {{u"count"_s, 2}, {u"ok"_s, true}});
    log->logEvent(u"VPN"_s, u"start"_s);
    ASSERT_TRUE(log->waitForWrites());
    const QStringList lines = read().split(u'\n');
    // Six calls give eight lines, because the two-line stack is written below its error.
    ASSERT_EQ(lines.size(), 9) << read().toStdString(); // 8 lines and the empty text after the last line feed
    const QList<std::pair<QString, QString>> expected = {
        {u"INFO"_s, u"started"_s},
        {u"WARN"_s, u"careful"_s},
        {u"ERROR"_s, u"failed | error: boom"_s},
        {u"ERROR"_s, u"with stack | error: boom"_s},
    };
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const auto match = kLine.match(lines[i]);
        ASSERT_TRUE(match.hasMatch()) << lines[i].toStdString();
        EXPECT_EQ(match.captured(1), expected[i].first);
        EXPECT_EQ(match.captured(2), expected[i].second);
    }
    EXPECT_EQ(lines[4], u"#0 main"_s);
    EXPECT_EQ(lines[5], u"#1 start"_s);
    EXPECT_EQ(kLine.match(lines[6]).captured(2), u"[core] auto recover count=2 ok=true"_s);
    EXPECT_EQ(kLine.match(lines[7]).captured(2), u"[VPN] start"_s) << "no trailing blank without fields";
    EXPECT_EQ(lines[8], QString());
}

TEST_F(DebugLog, BurstKeepsEveryLineInCallOrder)
{
    auto log = makeLog();
    constexpr int kLines = 20000;
    for (int i = 0; i < kLines; ++i)
        log->debugLogInfo(QString::number(i));
    ASSERT_TRUE(log->waitForWrites());
    const QStringList lines = read().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), kLines);
    // The "] " in front pins the whole number: a line for 15 ends with "5" but not with "] 5".
    for (int i = 0; i < kLines; ++i)
        ASSERT_TRUE(lines[i].endsWith(u"] "_s + QString::number(i))) << i;
}

TEST_F(DebugLog, OperationsRunInCallOrder)
{
    auto log = makeLog();
    log->debugLogInfo(u"before"_s);
    // Clearing is queued like a line. Run out of order, it would either leave "before" in the file
    // or wipe "after".
    log->clearDebugLogFile();
    log->debugLogInfo(u"after"_s);
    ASSERT_TRUE(log->waitForWrites());
    const QString text = read();
    EXPECT_FALSE(text.contains(u"before"_s));
    EXPECT_TRUE(text.endsWith(u"[INFO] after\n"_s));
}

TEST_F(DebugLog, TrimLeavesAFileAtTheLimitAlone)
{
    // A file of exactly the threshold size must keep every byte, so trimming starts only above it.
    write(QByteArray(DebugLogFile::kTrimThresholdBytes, 'x'));
    auto log = makeLog();
    log->trimDebugLog();
    ASSERT_TRUE(log->waitForWrites());
    EXPECT_EQ(QFileInfo(logPath()).size(), DebugLogFile::kTrimThresholdBytes);
}

TEST_F(DebugLog, TrimKeepsTheLastCharactersBehindAHeader)
{
    // 1,048,577 bytes holding 600,000 characters: two-byte characters, then ASCII.
    const QString twoByte(448577, QChar(u'\u00e9'));
    QString ascii;
    // The repeating alphabet makes a tail that is cut a few characters off fail the comparison.
    for (int i = 0; i < 151423; ++i)
        ascii += QChar(u'a' + i % 26);
    const QString content = twoByte + ascii;
    // The mix separates bytes from characters: 448,577 × 2 + 151,423 is 1,048,577 bytes, but only
    // 600,000 characters. These checks guard the sums if the numbers are changed.
    ASSERT_EQ(content.size(), 600000);
    ASSERT_EQ(content.toUtf8().size(), 1048577);
    write(content.toUtf8());

    auto log = makeLog();
    log->trimDebugLog();
    log->debugLogInfo(u"next"_s);
    ASSERT_TRUE(log->waitForWrites());
    const QString text = read();
    const qsizetype headerEnd = text.indexOf(u'\n');
    const QString header = text.left(headerEnd);
    EXPECT_TRUE(QRegularExpression(u"^===== log trimmed @ \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} =====$"_s)
                    .match(header)
                    .hasMatch())
        << header.toStdString();
    const QString rest = text.mid(headerEnd + 1);
    // QString counts UTF-16 units, one for each character used here, so the amount kept is
    // measured in characters and not in UTF-8 bytes.
    const QString kept = content.right(DebugLogFile::kTrimKeepCharacters);
    EXPECT_TRUE(rest.startsWith(kept));
    // The line logged after the trim has to land behind the kept text, not be lost with the
    // rewrite.
    EXPECT_TRUE(rest.mid(kept.size()).endsWith(u"[INFO] next\n"_s));
}

TEST_F(DebugLog, FailuresAreSwallowedAndTheChainGoesOn)
{
    // A provider that cannot make its folder: nothing written, nothing thrown, later calls still return.
    DebugLogFile broken([]() -> QString { throw FileError("no folder"); });
    broken.debugLogInfo(u"lost"_s);
    broken.trimDebugLog();
    // True here means that the queue has drained, not that anything reached the disk.
    EXPECT_TRUE(broken.waitForWrites());
    EXPECT_EQ(broken.getDebugLogFilePath(), QString());

    // The logs folder removed while running is made again.
    auto log = makeLog();
    log->debugLogInfo(u"one"_s);
    // Without this wait the first line could be written after the folder is removed, and the test
    // would no longer show that the second one restores it.
    ASSERT_TRUE(log->waitForWrites());
    ASSERT_TRUE(QDir(path(u"logs"_s)).removeRecursively());
    log->debugLogInfo(u"two"_s);
    ASSERT_TRUE(log->waitForWrites());
    EXPECT_TRUE(read().endsWith(u"[INFO] two\n"_s));
}

TEST(CappedListTest, TrimsOldestAndShares)
{
    // Adding 0 to 1000 is one item over the limit, so just the 0 is dropped.
    CappedList<int> list(1000);
    for (int i = 0; i < 1001; ++i)
        list.add(i);
    EXPECT_EQ(list.size(), 1000);
    EXPECT_EQ(list.items().first(), 1) << "the oldest went";
    EXPECT_EQ(list.items().last(), 1000);

    // A limit of 0 means no limit, not an empty list.
    CappedList<int> unlimited(0);
    for (int i = 0; i < 5000; ++i)
        unlimited.add(i);
    EXPECT_EQ(unlimited.size(), 5000);

    CappedList<int> small(3);
    for (int i = 1; i <= 5; ++i)
        small.add(i);
    EXPECT_EQ(small.items(), (QList<int> {3, 4, 5}));

    // A new capped list over the same items is a change (no value equality), yet sees every add.
    CappedList<int> next = small.shareItems();
    // Added through one list and seen through the other: 3, 4, 5 becomes 4, 5, 6 in both, since
    // the limit of three applies to the shared items.
    next.add(6);
    EXPECT_FALSE(next == small);
    EXPECT_TRUE(small == small);
    EXPECT_EQ(small.items(), (QList<int> {4, 5, 6}));
    // Arrivals are counted across sharers and drops: item i arrived as added - size + i.
    EXPECT_EQ(small.addedCount(), 6u);
    // With 6 added and 3 held, the first item held has arrival index 6 - 3 + 0 = 3 counting from
    // zero, which is the value 4.
    EXPECT_EQ(next.addedCount(), 6u);
    EXPECT_TRUE(next.sharesItemsWith(small));
    // An equal limit is not enough; a list built on its own has its own items.
    EXPECT_FALSE(CappedList<int>(3).sharesItemsWith(small));
    // The dropped 0 still counts, so this is 1001 while the size stays 1000.
    EXPECT_EQ(list.addedCount(), 1001u);
}

TEST(AppLogTest, DroppedUntilASinkIsInstalled)
{
    QList<std::pair<LogLevel, QString>> entries;
    // The sink is shared by the whole process. An empty function removes it, so the test starts
    // from a known state whatever ran before.
    setAppLogSink({});
    logAppMessage(u"too early"_s);
    setAppLogSink([&](LogLevel level, const QString& payload) { entries.append({level, payload}); });
    logAppMessage(u"init status"_s);
    logAppMessage(u"careful"_s, LogLevel::warning);
    // The sink refers to the local list, so it must be removed before the test returns, or a later
    // message would write to a dead object.
    setAppLogSink({});
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0], std::pair(LogLevel::info, u"[APP] init status"_s));
    EXPECT_EQ(entries[1], std::pair(LogLevel::warning, u"[APP] careful"_s));
}
