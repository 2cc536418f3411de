// The logs page's state: one refresh per burst with every entry by then, and
// the export of every entry through a private scratch file and the save dialog.
#include "MonitorFixture.h"

#include "AwaitTask.h"
#include "WaitFor.h"

#include "app/FileSaver.h"
#include "common/AppLog.h"
#include "pages/main/monitors/LogEntries.h"
#include "pages/main/monitors/LogsViewModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace vantorel::test {
namespace {

// Drives a logs view model through the shared monitor state: lines are pushed into the log
// provider, the test moves the clock past the refresh window, and the list is read back. For
// exports the fixture swaps in a save service that runs a real file saver over a canned dialog
// answer and records the name, mode and folder it was handed. A test therefore builds its services
// first, attaches the model, runs the export to its end, and then reads those records, the target
// file and what is left in the temporary folder.
class LogsViewModelTest : public MonitorTest {
protected:
    // The real saver over a dialog that answers with the given path (none: cancel);
    // what the prepared file looked like while the dialog was open is kept.
    MonitorPageServices exportServices(std::optional<QString> answer)
    {
        MonitorPageServices s = services();
        QDir().mkpath(s.temporaryFolder);
        const FileSaver saver(
            [this, answer](QString name, QString) -> QCoro::Task<std::optional<QString>> {
                m_offeredName = name;
                co_return answer;
            },
            home());
        // The lambda holds its own copy of the saver, which outlives this function, but reaches
        // the records through the fixture, so the returned services must not be used after the
        // test object is gone.
        s.saveFile = [this, saver](QString name, QString source) {
            struct stat info {};
            // Read before the saver runs, because the scratch file is expected to be gone once the
            // export ends. The mask keeps the nine permission bits, and a failed stat gives -1,
            // which can't pass for a mode.
            m_preparedMode = ::stat(QFile::encodeName(source).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
            m_preparedFolder = QFileInfo(source).absolutePath();
            return saver.saveFileWithDialog(std::move(name), std::move(source));
        };
        return s;
    }
    QStringList scratchLeft() const
    {
        // Hidden entries and folders are listed too, so an emptied scratch folder left behind
        // still counts.
        return QDir(path(u"tmp"_s)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    static QString fileText(const QString& file)
    {
        QFile f(file);
        // The marker keeps a file that can't be opened apart from an empty one, which reads as an
        // empty string.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : u"<missing>"_s;
    }

    QString m_offeredName;
    int m_preparedMode = -1;
    QString m_preparedFolder;
};

TEST_F(LogsViewModelTest, ABurstOfFiftyLinesRefreshesOnceWithAllOfThem)
{
    pushLog(LogLevel::info, u"before"_s);
    LogsViewModel model;
    model.attach(services());
    EXPECT_EQ(model.entries()->rowCount(), 1) << "the entries at the start";
    // Watching starts after the attach, so the initial fill isn't counted.
    QSignalSpy shown(&model, &LogsViewModel::shownChanged);

    // The clock stands still during the loop, so all fifty pushes fall into one window. Every
    // fifth line is an error: 0, 5, up to 45, ten in all.
    for (int i = 0; i < 50; ++i)
        pushLog(i % 5 == 0 ? LogLevel::error : LogLevel::info, u"line "_s + QString::number(i));
    m_clock.advance(std::chrono::milliseconds(LogsViewModel::kRefreshWindowMs - 1));
    EXPECT_TRUE(m_throttler.isWaiting(FunctionTag::logs));
    EXPECT_EQ(model.entries()->rowCount(), 1) << "nothing before the window ends";
    m_clock.advance(std::chrono::milliseconds(1));
    VT_WAIT_FOR(model.entries()->rowCount() == 51);
    EXPECT_EQ(m_clock.pendingAlarms(), 0) << "no refresh to come";
    EXPECT_EQ(shown.count(), 1) << "one refresh for the burst";
    EXPECT_EQ(model.entries()->at(0).payload, u"line 49"_s) << "newest at the top";
    EXPECT_EQ(model.entries()->at(50).payload, u"before"_s);

    // App lines appended in place show with the next refresh, and filters keep working.
    model.setKeywords({u"error"_s});
    EXPECT_EQ(model.entries()->rowCount(), 10);
    model.setQuery(u"LINE 4"_s);
    EXPECT_EQ(model.entries()->rowCount(), 2) << "lines 40 and 45";
    model.setKeywords({});
    model.setQuery({});
    EXPECT_EQ(model.entries()->rowCount(), 51);
}

TEST_F(LogsViewModelTest, AppLinesRefreshThePageAsCoreLinesDo)
{
    m_controller.setInitialised();
    LogsViewModel model;
    model.attach(services());
    ASSERT_EQ(model.entries()->rowCount(), 0);
    logAppMessage(u"profile applied"_s);
    // The clock may move only once the window is open; an advance made earlier would not count
    // towards it.
    VT_WAIT_FOR(m_throttler.isWaiting(FunctionTag::logs));
    endRefreshWindow();
    VT_WAIT_FOR(model.entries()->rowCount() == 1);
    EXPECT_EQ(model.entries()->at(0).payload, u"[APP] profile applied"_s);
}

TEST_F(LogsViewModelTest, AutoScrollStartsOnAndTheUserOrTheButtonChangesIt)
{
    LogsViewModel model;
    model.attach(services());
    QSignalSpy changes(&model, &LogsViewModel::autoScrollToEndChanged);
    EXPECT_TRUE(model.autoScrollToEnd());
    model.stopAutoScrollToEnd();
    // The second stop changes nothing and must not signal, which is why two changes are expected
    // from three calls.
    model.stopAutoScrollToEnd();
    EXPECT_FALSE(model.autoScrollToEnd());
    model.toggleAutoScrollToEnd();
    EXPECT_TRUE(model.autoScrollToEnd());
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(LogsViewModelTest, ExportWritesEveryEntryAlsoTheHiddenOnesThroughAPrivateFile)
{
    for (int i = 0; i < 1000; ++i)
        pushLog(i % 2 ? LogLevel::warning : LogLevel::info, u"entry "_s + QString::number(i) + u" https://x/?token=t"_s);
    LogsViewModel model;
    const QString target = path(u"saved.log"_s);
    model.attach(exportServices(target));
    model.setKeywords({u"warning"_s});
    // Eleven payloads contain this text, 99 and 990 to 999; the six odd ones are warnings, so the
    // view is far shorter than the export must be.
    model.setQuery(u"entry 99"_s);
    ASSERT_LT(model.entries()->rowCount(), 20);

    waitForTask(model.runLogExport());
    const QStringList lines = fileText(target).split(u'\n');
    // Exactly 1000 parts also means there is no newline after the last entry, as that would add an
    // empty part. The file runs oldest first, the reverse of the list on screen.
    ASSERT_EQ(lines.size(), 1000);
    EXPECT_EQ(lines.first(), u"Log(logLevel: LogLevel.info, payload: entry 0 https://x/?token=t, dateTime: 2024-05-01 10:00:00)"_s);
    EXPECT_EQ(lines.last(), u"Log(logLevel: LogLevel.warning, payload: entry 999 https://x/?token=t, dateTime: 2024-05-01 10:00:00)"_s);
    EXPECT_EQ(m_offeredName, logExportFileName());
    EXPECT_EQ(m_preparedMode, 0600) << "the scratch copy is the user's alone";
    // The folder holding the scratch file must sit directly below the temporary folder, so its
    // parent is compared and not the folder itself.
    EXPECT_EQ(QFileInfo(m_preparedFolder).absolutePath(), QFileInfo(path(u"tmp"_s)).absoluteFilePath())
        << "a folder of its own inside the temporary folder";
    EXPECT_TRUE(scratchLeft().isEmpty()) << scratchLeft().join(u' ').toStdString();
    EXPECT_EQ(m_dialogs, QStringList {u"tip: Export Success"_s});
    EXPECT_TRUE(toasts().isEmpty());
}

TEST_F(LogsViewModelTest, AnEmptyLogIsAnEmptyFileAndStillOffered)
{
    LogsViewModel model;
    const QString target = path(u"empty.log"_s);
    model.attach(exportServices(target));
    waitForTask(model.runLogExport());
    // Passes only if the file was really created, since a missing one would read as the marker
    // text.
    EXPECT_EQ(fileText(target), QString());
    EXPECT_EQ(m_dialogs.size(), 1);
    EXPECT_TRUE(scratchLeft().isEmpty());
}

TEST_F(LogsViewModelTest, CancelShowsNothingAndAFailureIsAToastOnly)
{
    pushLog(LogLevel::info, u"one"_s);
    {
        LogsViewModel model;
        model.attach(exportServices(std::nullopt));
        waitForTask(model.runLogExport());
        EXPECT_TRUE(m_dialogs.isEmpty());
        EXPECT_TRUE(toasts().isEmpty());
        EXPECT_TRUE(scratchLeft().isEmpty()) << "removed on cancel too";
    }
    QList<std::pair<LogLevel, QString>> appLog;
    setAppLogSink([&appLog](LogLevel level, const QString& text) { appLog.append({level, text}); });
    {
        LogsViewModel model;
        // The parent folders don't exist, so the dialog's answer is accepted but writing to it
        // fails.
        model.attach(exportServices(path(u"no/such/folder/out.log"_s)));
        waitForTask(model.runLogExport());
        EXPECT_TRUE(m_dialogs.isEmpty()) << "no success after a failure";
        const QStringList shown = toasts();
        // The toast queue and the dialog list belong to the fixture and carry over from the
        // cancelled export, so a single toast here relies on that one having shown none.
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown.first().contains(u"no/such/folder"_s)) << shown.first().toStdString();
        EXPECT_TRUE(scratchLeft().isEmpty()) << "removed on failure too";
    }
    setAppLogSink({});
    // The failure's warning, then the toast's own line.
    ASSERT_EQ(appLog.size(), 2);
    EXPECT_EQ(appLog.first().first, LogLevel::warning);
    EXPECT_TRUE(appLog.first().second.startsWith(u"[APP] Export logs ===> "_s)) << appLog.first().second.toStdString();
    EXPECT_TRUE(appLog.last().second.contains(u"message: "_s)) << appLog.last().second.toStdString();
}

} // namespace
} // namespace vantorel::test
