/*
 * Runs FileSaver on real files in a temporary home, with the save dialog replaced by a coroutine
 * that returns a fixed answer. The prepared source file belongs to the saver: it must be gone
 * after a copy and after a cancel. The last test checks LinkOpener with a callback that records
 * URLs instead of opening them.
 */
#include "app/FileSaver.h"
#include "TempHome.h"
#include "AwaitTask.h"
#include "app/LinkOpener.h"
#include "common/AppPaths.h"
#include "common/DebugLogFile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace vantorel;
using namespace vantorel::test;

namespace {

class FileSaverTest : public TempHome {
protected:
    // The dialog answers the path the test chose, and remembers what it was asked.
    FileSaver saver(std::optional<QString> answer)
    {
        // A lambda coroutine reads its captures from the lambda object, which must therefore
        // outlive the task. The tests keep the saver as a temporary inside the waitForTask()
        // expression, which ends after the task does.
        return FileSaver(
            [this, answer](QString name, QString folder) -> QCoro::Task<std::optional<QString>> {
                m_asked.append(name + u'|' + folder);
                co_return answer;
            },
            path(QStringLiteral("Downloads")));
    }
    QString write(const QString& relative, const QByteArray& content)
    {
        const QString p = path(relative);
        // QFile does not create missing parent folders, so they are made first.
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile file(p);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return p;
    }
    static QByteArray read(const QString& p)
    {
        QFile file(p);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QStringList m_asked;
};

} // namespace

TEST_F(FileSaverTest, CopiesToTheChosenPathReplacingAFileThereAndDeletesTheSource)
{
    // 3 << 20 is 3145728 bytes; the "end" after them shows whether the tail of a large file is
    // copied too.
    const QString source = write(QStringLiteral("tmp/export"), QByteArray(3 << 20, 'x') + "end");
    const QString target = write(QStringLiteral("Downloads/Vantorel.log"), "old contents");
    const auto chosen = waitForTask(saver(target).saveFileWithDialog(QStringLiteral("Vantorel.log"), source));
    EXPECT_EQ(chosen, target);
    EXPECT_EQ(read(target), QByteArray(3 << 20, 'x') + "end");
    EXPECT_FALSE(QFile::exists(source));
    EXPECT_EQ(m_asked, QStringList { QStringLiteral("Vantorel.log|") + path(QStringLiteral("Downloads")) });
}

TEST_F(FileSaverTest, CancellingDeletesThePreparedFile)
{
    const QString source = write(QStringLiteral("tmp/export"), "data");
    EXPECT_EQ(waitForTask(saver(std::nullopt).saveFileWithDialog(QStringLiteral("a.zip"), source)), std::nullopt);
    EXPECT_FALSE(QFile::exists(source));
}

TEST_F(FileSaverTest, AMissingSourceIsAFailureNotAnEmptyFile)
{
    const QString target = path(QStringLiteral("Downloads/a.zip"));
    const QString source = path(QStringLiteral("tmp/never-made"));
    EXPECT_THROW(waitForTask(saver(target).saveFileWithDialog(QStringLiteral("a.zip"), source)), FileError);
    // The dialog was not asked, so the missing source is noticed before the user has to choose a
    // path.
    EXPECT_TRUE(m_asked.isEmpty());
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_FALSE(QFile::exists(source));
}

TEST_F(FileSaverTest, ACopyThatFailsRaises)
{
    const QString source = write(QStringLiteral("tmp/export"), "data");
    // The parent folder does not exist, so the target cannot be created although the source is
    // readable.
    const QString target = path(QStringLiteral("no-such-folder/a.zip"));
    EXPECT_THROW(waitForTask(saver(target).saveFileWithDialog(QStringLiteral("a.zip"), source)), FileError);
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(FileSaverTest, LinksOpenOutsideOnlyForWebAndChatSchemes)
{
    const QString logPath = path(QStringLiteral("debug.log"));
    QList<QUrl> opened;
    {
        // The inner block destroys the log before its file is read below.
        DebugLogFile log([logPath] { return logPath; });
        const LinkOpener opener(
            [&](const QUrl& url) {
                opened.append(url);
                return true;
            },
            &log);
        struct Case {
            const char* link;
            bool opens;
        };
        const Case cases[] = {
            { "https://example.com/path?q=1", true },
            { "http://example.com", true },
            { "HTTPS://EXAMPLE.COM", true },
            { "tg://resolve?domain=support", true },
            { "file:///etc/passwd", false },
            { "javascript:alert(1)", false },
            { "smb://server/share", false },
            { "custom-app://run?cmd=rm", false },
            { "https:///no-host", false },
            { "", false },
        };
        for (const Case& c : cases)
            EXPECT_EQ(opener.openUrlInBrowser(QUrl(QString::fromUtf8(c.link))), c.opens) << c.link;
        log.waitForWrites();
    }
    // Four cases expect true; the refused links must not reach the callback.
    EXPECT_EQ(opened.size(), 4);
    QFile file(logPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("[WARN] [url] refused to open a link with scheme \"file\"")));
    // The warning names the scheme but must leave out the path of the refused link.
    EXPECT_FALSE(text.contains(QStringLiteral("passwd")));
}
