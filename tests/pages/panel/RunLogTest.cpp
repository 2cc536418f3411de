// The run log: grouping the end of the debug log into entries, masking
// secrets, the debug log's queued steps, and the page over a real log file
// (clear, export through the save dialog, copy, the filter), by real clicks.
#include "PanelPageFixture.h"

#include "app/FileSaver.h"
#include "common/ClockWait.h"
#include "common/DebugLogFile.h"
#include "l10n/AppLocalizations.h"
#include "pages/panel/more/MorePages.h"
#include "pages/panel/more/RunLog.h"
#include "pages/panel/more/RunLogModel.h"

#include <QCoroFuture>
#include <QCoroTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QThreadPool>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Checks the run log from the bottom up: splitting the log's tail into entries, masking secrets in
// them, ordering steps in DebugLogFile's queue, then the page that shows, copies, exports and
// clears the log. The first groups call the plain functions on files in a temporary folder. The
// page tests write m_logPath first, then call showRunLog, which builds the page and waits for its
// first load. Clicks then go through the model to the services from runLogServices, which record
// copied text and play the save dialog on the manual clock. File work runs outside the test's own
// calls, so results are read after waiting for busy, loading or the queue to end.
QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Replaces the whole file, so a path can be used again from case to case. The folder must exist
// already, as QFile does not create it. A failed ASSERT leaves just this helper: the calling test
// is marked failed but runs on.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray line(int n, const char* level = "INFO")
{
    return "2026-12-27 03:00:" + QByteArray::number(n % 60).rightJustified(2, '0') + ".000 [" + level + "] line "
        + QByteArray::number(n) + "\n";
}

// ---------------------------------------------------------------- grouping

struct GroupCase {
    const char* name;
    QByteArray file;
    // The expected entries in file order, with the lines of one entry in the inner list: the dated
    // line first, its continuation lines after it.
    QList<QStringList> entries;
};

TEST(RunLogGrouping, SmallFiles)
{
    const QList<GroupCase> cases = {
        { "one line per entry", line(1) + line(2, "WARN"),
            { { u"2026-12-27 03:00:01.000 [INFO] line 1"_s }, { u"2026-12-27 03:00:02.000 [WARN] line 2"_s } } },
        { "blank lines at the end belong to nothing", line(1) + "\n  \n\t\n\n",
            { { u"2026-12-27 03:00:01.000 [INFO] line 1"_s } } },
        { "a message with line breaks is one entry",
            line(1, "ERROR") + "#0 main\n#1 start\n" + line(2),
            { { u"2026-12-27 03:00:01.000 [ERROR] line 1"_s, u"#0 main"_s, u"#1 start"_s },
                { u"2026-12-27 03:00:02.000 [INFO] line 2"_s } } },
        { "a first line without a date starts the first entry", "continued\n" + line(1),
            { { u"continued"_s }, { u"2026-12-27 03:00:01.000 [INFO] line 1"_s } } },
        { "a date without a time starts nothing", line(1) + "2026-12-27 late\n",
            { { u"2026-12-27 03:00:01.000 [INFO] line 1"_s, u"2026-12-27 late"_s } } },
        { "a bad byte mid-line keeps the rest", line(1) + "2026-12-27 03:00:02.000 [ERROR] cut \xC3\n" + line(3),
            { { u"2026-12-27 03:00:01.000 [INFO] line 1"_s }, { u"2026-12-27 03:00:02.000 [ERROR] cut \uFFFD"_s },
                { u"2026-12-27 03:00:03.000 [INFO] line 3"_s } } },
        { "an empty file", "", {} },
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Vantorel.log"_s);
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(path, c.file);
        QList<QStringList> got;
        for (const RunLogEntry& entry : groupRunLogLines(readDebugLogTail(path)))
            got.append(entry.lines);
        EXPECT_EQ(got, c.entries);
    }
    // A log that does not exist reads like an empty one: no lines and no error.
    EXPECT_TRUE(readDebugLogTail(dir.filePath(u"missing.log"_s)).isEmpty());
}

TEST(RunLogGrouping, OnlyTheLast800LinesAndACutContinuation)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Vantorel.log"_s);
    QByteArray text;
    // 1,000 lines; the 800th from the end (line 201) continues line 200.
    for (int n = 1; n <= 1000; ++n)
        text += n == 201 ? QByteArray("  at frame 201\n") : line(n);
    writeAll(path, text);
    const QStringList tail = readDebugLogTail(path);
    ASSERT_EQ(tail.size(), 800);
    const QList<RunLogEntry> entries = groupRunLogLines(tail);
    ASSERT_EQ(entries.size(), 800);
    EXPECT_EQ(entries.first().lines, QStringList { u"  at frame 201"_s });
    EXPECT_EQ(entries.at(1).lines.first(), u"2026-12-27 03:00:22.000 [INFO] line 202"_s);
    EXPECT_EQ(entries.last().lines.first(), u"2026-12-27 03:00:40.000 [INFO] line 1000"_s);
}

TEST(RunLogGrouping, LevelsComeFromTheFirstLine)
{
    using L = RunLogEntry::Level;
    // ERROR outranks WARN when the first line carries both, even though WARN stands before it.
    EXPECT_EQ((RunLogEntry { { u"x [WARN] a [ERROR] b"_s } }).level(), L::error);
    EXPECT_EQ((RunLogEntry { { u"x [WARN] a"_s } }).level(), L::warning);
    // The [ERROR] mark is on the second line here, so the entry stays normal and the issues filter
    // would leave it out.
    const RunLogEntry quiet { { u"x [INFO] a"_s, u"[ERROR] in a stack line"_s } };
    EXPECT_EQ(quiet.level(), L::normal);
    EXPECT_FALSE(quiet.isIssue());
    EXPECT_EQ(quiet.joined(), u"x [INFO] a\n[ERROR] in a stack line"_s);
    EXPECT_EQ(debugLogExportName(), u"Vantorel.log"_s);
}

// ---------------------------------------------------------------- masking

TEST(RunLogRedaction, SecretsAreMasked)
{
    // The session's own token, passed in beside the text: it is masked by its value wherever it
    // occurs, even with no key name in front of it, as in the "sync with" row.
    const QString token = u"tok-5f2a9c81e0"_s;
    // Masking keeps the key, the quotes and the text around a secret, so a line stays readable.
    // The last two rows must come through unchanged: "tokens 3" merely begins like a key, and the
    // mail address has no URL scheme before it, unlike the https row where the user part is
    // masked.
    const QList<QPair<QString, QString>> cases = {
        { u"[Login] token=abc123&email=a@b.c"_s, u"[Login] token=***&email=a@b.c"_s },
        { u"GET /sub?token=abc123&flag=1"_s, u"GET /sub?token=***&flag=1"_s },
        { u"{\"password\":\"p@ss word\",\"email\":\"x\"}"_s, u"{\"password\":\"***\",\"email\":\"x\"}"_s },
        { u"{\"auth_data\": \"Bearer xyz\"}"_s, u"{\"auth_data\": \"***\"}"_s },
        { u"Authorization: Bearer eyJhbGciOi.J9.x"_s, u"Authorization: *** ***"_s },
        { u"header bearer abc.def"_s, u"header bearer ***"_s },
        { u"secret: hunter2, mode=rule"_s, u"secret: ***, mode=rule"_s },
        { u"access_token='a1' refresh_token=b2"_s, u"access_token='***' refresh_token=***"_s },
        { u"proxy socks5://alice:pw@10.0.0.1:1080 up"_s, u"proxy socks5://***@10.0.0.1:1080 up"_s },
        { u"fetch https://user@example.com/x"_s, u"fetch https://***@example.com/x"_s },
        { u"sync with tok-5f2a9c81e0 done"_s, u"sync with *** done"_s },
        { u"[core] started, mixed-port=7890, tokens 3"_s, u"[core] started, mixed-port=7890, tokens 3"_s },
        { u"mail user@example.com sent"_s, u"mail user@example.com sent"_s },
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(redactLogText(in, token), out) << in.toStdString();
    // Masked while reading too.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Vantorel.log"_s);
    writeAll(path, "2026-12-27 03:00:01.000 [WARN] password=abc\n  retry with tok-5f2a9c81e0\n");
    const QList<RunLogEntry> entries = loadRunLog(path, token);
    // The second line has no date, so both lines form one entry, and the token has to be masked in
    // the continuation line as well as in the first.
    ASSERT_EQ(entries.size(), 1);
    // The extra parentheses are needed: the preprocessor would otherwise split the macro's
    // arguments at the comma inside the braces.
    EXPECT_EQ(entries.first().lines,
        (QStringList { u"2026-12-27 03:00:01.000 [WARN] password=***"_s, u"  retry with ***"_s }));
}

// ---------------------------------------------------------------- queued steps

template <class T> QCoro::Task<T> awaitFuture(QFuture<T> future)
{
    // The future is a by-value parameter, so the coroutine keeps its own handle to the shared
    // result while suspended. Wrapping it in a task lets waitForTask wait for it.
    T value = co_await future;
    co_return value;
}

TEST(DebugLogSteps, AStepRunsAfterTheWritesBeforeItAndGivesItsResult)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"logs/Vantorel.log"_s);
    DebugLogFile log([path] { return path; });
    log.debugLogInfo(u"before"_s);
    // Queued between the two writes, so it must see "before" on disk. The logs folder was not
    // created by the test, so the write ahead of this step has to make it.
    QFuture<QString> seen = log.queueLogFileTask([path] { return readAll(path); });
    QFuture<bool> truncated = log.queueLogFileTask([&log] { return log.truncateDebugLogFile(); });
    log.debugLogInfo(u"after"_s);
    EXPECT_TRUE(waitForTask(awaitFuture(seen)).contains(u"before"_s));
    EXPECT_TRUE(waitForTask(awaitFuture(truncated)));
    // The two awaited steps stand ahead of the "after" write in the queue, so their results say
    // nothing about it; this wait covers it before the file is read.
    ASSERT_TRUE(log.waitForWrites());
    const QString text = readAll(path);
    // "before" went with the truncation and "after" was written behind it. Had the truncation run
    // out of turn, one of these two checks would fail.
    EXPECT_FALSE(text.contains(u"before"_s));
    EXPECT_TRUE(text.contains(u"[INFO] after"_s));

    // A folder in the file's place cannot be emptied.
    QTemporaryDir other;
    const QString blocked = other.filePath(u"Vantorel.log"_s);
    ASSERT_TRUE(QDir().mkpath(blocked));
    DebugLogFile stuck([blocked] { return blocked; });
    QFuture<bool> failing = stuck.queueLogFileTask([&stuck] { return stuck.truncateDebugLogFile(); });
    // Blocks this thread without running its event loop, so the step has to finish without help
    // from it.
    failing.waitForFinished();
    // The failure arrives as the step's ordinary false result, not as an exception.
    EXPECT_FALSE(failing.result());

    // After shut-down a step gives an error, never a hang.
    stuck.shutdown();
    QFuture<int> late = stuck.queueLogFileTask([] { return 1; });
    // A step queued after shutdown still gets a finished future; waitForFinished rethrows the
    // error stored in it.
    EXPECT_THROW(late.waitForFinished(), std::runtime_error);
}

// ---------------------------------------------------------------- the page

class RunLogPageTest : public PanelPageTest {
protected:
    void SetUp() override
    {
        PanelPageTest::SetUp();
        m_logPath = m_dir.filePath(u"logs/Vantorel.log"_s);
        // The path is asked for through a callback that reads m_logPath, which is therefore set
        // first.
        m_log = std::make_unique<DebugLogFile>([this] { return m_logPath; });
        // The tests write the log with plain QFile, which needs its folder to be there.
        QDir().mkpath(m_dir.filePath(u"logs"_s));
        QDir().mkpath(m_dir.filePath(u"tmp"_s));
        // The same token as in the masking test, now known to the page through the container.
        m_container.authTokenProvider.set(u"tok-5f2a9c81e0"_s);
    }
    void TearDown() override
    {
        // The order matters: the page goes before the scene that holds the QML engine it was
        // created in, and the log goes after both, since the services installed in that engine
        // hold a raw pointer to it. If a test already deleted the page, the QPointer is null and
        // this delete does nothing.
        delete m_page;
        m_scene.reset();
        m_log.reset();
        PanelPageTest::TearDown();
    }
    PanelPageServices runLogServices()
    {
        PanelPageServices s = services();
        s.debugLog = m_log.get();
        s.temporaryFolder = m_dir.filePath(u"tmp"_s);
        s.copyText = [this](const QString& text) { m_copied.append(text); };
        const FileSaver saver(
            [this](QString suggested, QString) -> QCoro::Task<std::optional<QString>> {
                m_suggested = suggested;
                // Read while the dialog is open, because the private copy is removed once the
                // export ends.
                m_sourceSeen = readAll(sourceCopy());
                // The user takes this long on the test's clock.
                ClockWait answering(m_clock, std::chrono::milliseconds(m_dialogMilliseconds));
                co_await answering;
                const std::optional<QString> choice = m_choice;
                co_return choice;
            },
            {});
        // The lambda keeps its own FileSaver, as the local one ends with this method. The dialog
        // coroutine reaches the fixture through its closure's captured this after the wait, so
        // that closure must outlive the wait.
        s.saveFile = [saver](QString name, QString source) { return saver.saveFileWithDialog(name, source); };
        return s;
    }
    // The private copy the save dialog was handed (the only file in tmp).
    QString sourceCopy() const
    {
        // Subfolders are searched too; an empty string means that no copy is there.
        QDirIterator it(m_dir.filePath(u"tmp"_s), QDir::Files, QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
    }
    void writeLog(const QByteArray& text) { writeAll(m_logPath, text); }

    // Call it after the log file is in place, since the page loads the file as it opens.
    void showRunLog()
    {
        m_scene = std::make_unique<PageScene>();
        installPanelPageServices(m_scene->engine, runLogServices());
        ASSERT_TRUE(m_scene->load(pageUnderLayer("import QtQuick", ""), u"qrc:/test/Scene.qml"_s, QSizeF(720, 692)));
        QQmlComponent component(&m_scene->engine, morePageSource(MorePage::runLog));
        m_page = qobject_cast<QQuickItem*>(component.create());
        ASSERT_TRUE(m_page) << component.errorString().toStdString();
        // Sets the visual parent only, which does not own the page; TearDown deletes it.
        m_page->setParentItem(m_scene->root->childItems().first());
        m_page->setSize(QSizeF(720, 692));
        // Borrowed from the page, so the tests use it only while the page lives.
        m_model = m_page->property("model").value<RunLogModel*>();
        ASSERT_TRUE(m_model);
        VT_WAIT_FOR(!m_model->loading());
    }
    QQuickItem* in(const QString& name) const { return findItem(m_page, name); }
    // Waits until the log's file chain and the reading threads are done, and
    // what they handed back has run, over as many hops as a clear makes
    // (its file step, the reload after it, the toast).
    void drainWork()
    {
        for (int hop = 0; hop < 3; ++hop) {
            // An empty step at the end of the chain: once it finishes, the steps queued ahead of
            // it are done.
            QFuture<void> chain = m_log->queueLogFileTask([] { });
            chain.waitForFinished();
            ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(5000));
            // Comes last in the hop because the calls run here can queue the next file step or
            // reading job, which the following hop then waits for.
            ASSERT_TRUE(runQueuedCalls());
        }
    }
    void tap(const QString& name) { m_scene->click(in(name)); }
    QString shownText(const QString& name) const { return in(name)->property("text").toString(); }

    QString m_logPath;
    std::unique_ptr<DebugLogFile> m_log;
    QPointer<QQuickItem> m_page;
    RunLogModel* m_model = nullptr;
    QStringList m_copied;
    // The path the user picks in the save dialog; no value means the dialog was cancelled.
    std::optional<QString> m_choice;
    // At zero the dialog answers without the clock being moved. A larger value holds it open until
    // the test advances m_clock that far.
    int m_dialogMilliseconds = 0;
    QString m_suggested;
    QString m_sourceSeen;
};

// Four entries from six lines, the last two being continuations of the ERROR entry. WARN and ERROR
// are the issues, hence the counts of 2 with the filter and 4 without it.
const QByteArray kLog = "2026-12-27 03:00:01.000 [INFO] [core] started\n"
                        "2026-12-27 03:00:02.000 [WARN] [Login] token=abc123 refused\n"
                        "2026-12-27 03:00:03.000 [INFO] [proxy] set\n"
                        "2026-12-27 03:00:04.000 [ERROR] Uncaught async error | error: boom\n"
                        "#0 frame one\n"
                        "#1 frame two\n";

TEST_F(RunLogPageTest, IssuesFirstThenAllCopyAndScreenshot)
{
    writeLog(kLog);
    showRunLog();
    EXPECT_TRUE(m_model->issuesOnly());
    EXPECT_EQ(shownText(u"entryCount"_s), u"2"_s);
    EXPECT_EQ(m_model->shownEntries().first().lines.first(), u"2026-12-27 03:00:02.000 [WARN] [Login] token=*** refused"_s);
    EXPECT_TRUE(findItem(in(u"entryList"_s), u"entryRest"_s));
    ASSERT_TRUE(waitUntilSettled(in(u"entryList"_s)));
    const QString dir = QStringLiteral(VANTOREL_BINARY_DIR) + u"/screenshots"_s;
    QDir().mkpath(dir);
    EXPECT_TRUE(m_scene->window.grabWindow().save(QDir(dir).filePath(u"panel-run-log.png"_s)));

    tap(u"copyButton"_s);
    ASSERT_EQ(m_copied.size(), 1);
    // Copying takes the entries shown at the moment: no INFO entries, the token masked,
    // continuation lines included and no line break at the end.
    EXPECT_EQ(m_copied.first(),
        u"2026-12-27 03:00:02.000 [WARN] [Login] token=*** refused\n"
        "2026-12-27 03:00:04.000 [ERROR] Uncaught async error | error: boom\n#0 frame one\n#1 frame two"_s);
    VT_WAIT_FOR(toastShown(l10n::AppLocalizations::current().panelRunLogCopied()));
    dismissToasts();

    tap(u"allChip"_s);
    EXPECT_FALSE(m_model->issuesOnly());
    EXPECT_EQ(shownText(u"entryCount"_s), u"4"_s);
    // A second tap on the chosen chip must leave it chosen, not switch the filter back.
    tap(u"allChip"_s);
    EXPECT_FALSE(m_model->issuesOnly());
    tap(u"issuesChip"_s);
    EXPECT_EQ(shownText(u"entryCount"_s), u"2"_s);
}

TEST_F(RunLogPageTest, NoIssuesShowsNoRecordsAndCopiesNothing)
{
    writeLog("2026-12-27 03:00:01.000 [INFO] calm\n");
    showRunLog();
    EXPECT_TRUE(in(u"emptyText"_s)->isVisible());
    EXPECT_EQ(shownText(u"entryCount"_s), u"0"_s);
    tap(u"copyButton"_s);
    // The copy service is still called once, with an empty text, and the toast appears as usual.
    EXPECT_EQ(m_copied, QStringList { QString() });
    VT_WAIT_FOR(toastShown(l10n::AppLocalizations::current().panelRunLogCopied()));
}

TEST_F(RunLogPageTest, ClearEmptiesTheFileAndLaterLinesLandInIt)
{
    writeLog(kLog);
    showRunLog();
    // A quick clear can end inside the click's own event processing.
    QSignalSpy busy(m_model, &RunLogModel::busyChanged);
    tap(u"clearButton"_s);
    // The spy keeps the change to busy even if the clear is over by now, when asking busy() itself
    // would come too late.
    EXPECT_FALSE(busy.isEmpty());
    // Queued behind the clear's file step, so the line must survive in the emptied file.
    m_log->logWarning(u"written after the clear"_s);
    VT_WAIT_FOR(!m_model->busy());
    VT_WAIT_FOR(toastShown(l10n::AppLocalizations::current().clearDebugLogDone()));
    ASSERT_TRUE(m_log->waitForWrites());
    const QString text = readAll(m_logPath);
    EXPECT_FALSE(text.contains(u"[core] started"_s));
    EXPECT_TRUE(text.contains(u"[WARN] written after the clear"_s));
}

TEST_F(RunLogPageTest, AClearThatFailsSaysSo)
{
    QFile::remove(m_logPath);
    // A folder in the log's place makes both halves fail: reading gives no entries, and emptying
    // it is refused.
    ASSERT_TRUE(QDir().mkpath(m_logPath));
    showRunLog();
    EXPECT_TRUE(in(u"emptyText"_s)->isVisible());
    tap(u"clearButton"_s);
    VT_WAIT_FOR(!m_model->busy());
    const l10n::AppLocalizations texts = l10n::AppLocalizations::current();
    VT_WAIT_FOR(toastShown(texts.clearDebugLogFailed()));
    EXPECT_FALSE(toastShown(texts.clearDebugLogDone()));
}

TEST_F(RunLogPageTest, ExportSavesAMaskedCopyAndKeepsTheLog)
{
    writeLog(kLog + "2026-12-27 03:00:05.000 [INFO] sub https://bob:pw@example.com/s?token=zzz\n");
    const QString before = readAll(m_logPath);
    showRunLog();
    // Set before the click, since the dialog may answer while the click is being handled.
    m_choice = m_dir.filePath(u"Exported.log"_s);
    tap(u"exportButton"_s);
    VT_WAIT_FOR(!m_model->busy());
    VT_WAIT_FOR(toastShown(l10n::AppLocalizations::current().exportDebugLog()));
    EXPECT_EQ(m_suggested, u"Vantorel.log"_s);
    const QString exported = readAll(*m_choice);
    // The whole file, whatever the filter shows, with its secrets masked.
    EXPECT_TRUE(exported.contains(u"[core] started"_s));
    EXPECT_TRUE(exported.contains(u"token=*** refused"_s));
    EXPECT_TRUE(exported.contains(u"https://***@example.com/s?token=***"_s));
    EXPECT_FALSE(exported.contains(u"abc123"_s));
    // The dialog was handed the same text that ended up in the target, so masking happens before
    // the copy leaves the page's hands, not during the save.
    EXPECT_EQ(m_sourceSeen, exported);
    // The log stays as it was; the private copy is gone.
    EXPECT_EQ(readAll(m_logPath), before);
    EXPECT_TRUE(sourceCopy().isEmpty());
}

TEST_F(RunLogPageTest, ExportCancelledOrFailing)
{
    writeLog(kLog);
    const QString before = readAll(m_logPath);
    showRunLog();
    m_choice.reset();
    tap(u"exportButton"_s);
    VT_WAIT_FOR(!m_model->busy());
    // Lets calls already queued run first, so that a toast on its way would be seen by the checks
    // below.
    ASSERT_TRUE(runQueuedCalls());
    EXPECT_EQ(m_scene->overlays->count(), 0);
    EXPECT_TRUE(toasts().isEmpty());
    EXPECT_EQ(readAll(m_logPath), before);

    // A target that cannot be written: its own error, not a link message.
    m_choice = m_dir.filePath(u"no/such/folder/Vantorel.log"_s);
    tap(u"exportButton"_s);
    VT_WAIT_FOR(!m_model->busy());
    const l10n::AppLocalizations texts = l10n::AppLocalizations::current();
    VT_WAIT_FOR(toastShown(texts.exportDebugLogFailed()));
    EXPECT_FALSE(toastShown(texts.panelCannotOpenLink()));
    EXPECT_EQ(readAll(m_logPath), before);
    // The private copy is removed after a failed save as well as after a good one.
    EXPECT_TRUE(sourceCopy().isEmpty());
}

TEST_F(RunLogPageTest, ExportAndClearRunOneAtATime)
{
    writeLog(kLog);
    showRunLog();
    m_choice = m_dir.filePath(u"Exported.log"_s);
    m_dialogMilliseconds = 300;
    tap(u"exportButton"_s);
    ASSERT_TRUE(m_model->busy());
    tap(u"clearButton"_s);
    // The buttons ignore taps; the operations themselves refuse too.
    waitForTask(m_model->clearRunLog());
    // The refused clear must not reset the flag that the running export still holds.
    EXPECT_TRUE(m_model->busy());
    // The user answers the export's dialog.
    VT_WAIT_FOR(m_clock.pendingAlarms() == 1);
    // Advancing is right only once the dialog's wait is registered, which the pending alarm shows;
    // an alarm set after the move would wait for another 300 ms that never comes.
    m_clock.advance(300ms);
    VT_WAIT_FOR(!m_model->busy());
    EXPECT_TRUE(readAll(m_logPath).contains(u"[core] started"_s));
    EXPECT_FALSE(toastShown(l10n::AppLocalizations::current().clearDebugLogDone()));
}

TEST_F(RunLogPageTest, TheNewestLoadWins)
{
    writeLog(line(1, "WARN"));
    showRunLog();
    writeLog(line(2, "WARN") + line(3, "ERROR"));
    m_model->reload();
    // Two loads overlap here, and the result of the older one has to be discarded whenever it
    // arrives.
    m_model->reload();
    VT_WAIT_FOR(!m_model->loading());
    // Loading can end while the older read is still under way. Draining lets its late answer
    // arrive, so the count below would show it if it were added to the newer one.
    drainWork();
    EXPECT_EQ(m_model->count(), 2);
    // Reloading is not blocked by a running export.
    writeLog(line(4, "WARN"));
    m_choice = m_dir.filePath(u"Exported.log"_s);
    // The export's dialog stays open until the test's clock moves.
    m_dialogMilliseconds = 2000;
    tap(u"exportButton"_s);
    ASSERT_TRUE(m_model->busy());
    // A small file can be read inside the click's own event processing.
    QSignalSpy loading(m_model, &RunLogModel::loadingChanged);
    tap(u"reloadButton"_s);
    EXPECT_FALSE(loading.isEmpty());
    VT_WAIT_FOR(!m_model->loading());
    EXPECT_EQ(m_model->count(), 1);
    EXPECT_TRUE(m_model->busy());
    VT_WAIT_FOR(m_clock.pendingAlarms() == 1);
    m_clock.advance(2000ms);
    VT_WAIT_FOR(!m_model->busy());
}

TEST_F(RunLogPageTest, LeavingMidLoadChangesNothing)
{
    QByteArray big;
    for (int n = 0; n < 5000; ++n)
        big += line(n, "WARN");
    writeLog(big);
    showRunLog();
    m_model->reload();
    m_model->clear();
    // No events are processed since the reload and the clear were started, so the page goes while
    // their answers are still outstanding.
    delete m_page;
    // Lets those answers come back with the page gone: they must neither touch it nor open a toast
    // in the scene, which is still alive.
    drainWork();
    EXPECT_EQ(m_scene->overlays->count(), 0);
    EXPECT_TRUE(toasts().isEmpty());
}

} // namespace
