/*
 * Runs real shell scripts through the command runner and checks what it reports about start, exit
 * code, output, errors and time limit. The fixture writes the scripts into a bin folder under a
 * temporary home, and its wait helper turns the returned future into a result. A tool that starts
 * and then fails is told apart from one that never started.
 */
#include "common/CommandRunner.h"

#include "TempHome.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

using namespace vantorel;
using namespace std::chrono_literals;

namespace {

class CommandRunnerTest : public test::TempHome {
protected:
    void SetUp() override
    {
        TempHome::SetUp();
        // One test changes PATH for the whole process, so the old value is kept here and put back
        // in TearDown, even when an assertion ends the test early.
        m_path = qgetenv("PATH");
        QDir().mkpath(path(QStringLiteral("bin")));
    }
    void TearDown() override
    {
        qputenv("PATH", m_path);
        TempHome::TearDown();
    }

    // Writes an executable script and returns its full path, so a test can run it without a PATH
    // lookup. The interpreter line is added here; the body holds only the commands.
    QString tool(const QString& name, const QByteArray& body)
    {
        const QString file = path(QStringLiteral("bin/") + name);
        QFile script(file);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n" + body);
        // Closing flushes the text to disk before anything runs the script.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return file;
    }

    static CommandResult wait(QFuture<CommandResult> future)
    {
        // qWaitFor keeps the event loop turning while it waits, which blocking on the future would
        // not do.
        EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 10000));
        return future.result();
    }

    QByteArray m_path;
};

} // namespace

TEST_F(CommandRunnerTest, PassesArgumentsAsTheyAreAndCollectsTheOutcome)
{
    // Brackets around each argument make its borders visible, so a split or lost one shows up. The
    // error text and exit code 3 prove that the two streams and the code are reported separately.
    const QString echo = tool(QStringLiteral("echo-args"),
        "for a in \"$@\"; do printf '[%s]' \"$a\"; done\n"
        "echo oops >&2\n"
        "exit 3\n");
    const QString marker = path(QStringLiteral("ran"));
    // Each argument is one a shell would split, unquote or execute. The touch commands would
    // create the marker file, and the empty string must still arrive, as "[]".
    const CommandResult result = wait(CommandRunner::run(echo,
        {QStringLiteral("two words"), QStringLiteral("it's"), QStringLiteral("$(touch ") + marker + u')',
            QStringLiteral("; touch ") + marker, QString(), QStringLiteral("ü")}));
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_FALSE(result.succeeded());
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.standardOutput,
        QStringLiteral("[two words][it's][$(touch ") + marker + QStringLiteral(")][; touch ") + marker
            + QStringLiteral("][][ü]"));
    EXPECT_EQ(result.standardError, QStringLiteral("oops\n"));
    EXPECT_FALSE(QFile::exists(marker)) << "no shell saw the arguments";
}

TEST_F(CommandRunnerTest, FindsToolsByNameOnPathAtEachRun)
{
    tool(QStringLiteral("vt-probe"), "echo first\n");
    // The new folder goes in front and the old PATH stays behind it, so ordinary tools can still
    // be found.
    qputenv("PATH", QFile::encodeName(path(QStringLiteral("bin"))) + ':' + m_path);
    CommandResult result = wait(CommandRunner::run(QStringLiteral("vt-probe"), {}));
    EXPECT_TRUE(result.succeeded());
    EXPECT_EQ(result.standardOutput, QStringLiteral("first\n"));

    QDir().mkpath(path(QStringLiteral("other")));
    QFile::copy(path(QStringLiteral("bin/vt-probe")), path(QStringLiteral("other/vt-probe")));
    qputenv("PATH", m_path);
    // The same name was found a moment ago; a remembered location would make it start again.
    EXPECT_FALSE(wait(CommandRunner::run(QStringLiteral("vt-probe"), {})).started);
}

TEST_F(CommandRunnerTest, ToolsThatCannotRunAreReportedNotStarted)
{
    const QString notExecutable = path(QStringLiteral("plain.txt"));
    QFile file(notExecutable);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The cases are a name not on PATH, a missing absolute path, a file without execute
    // permission, a relative path and an empty name. Each must finish with an error text instead
    // of throwing or hanging.
    for (const QString& program : {QStringLiteral("vt-no-such-tool"), path(QStringLiteral("bin/missing")),
             notExecutable, QStringLiteral("bin/relative"), QString()}) {
        SCOPED_TRACE(program.toStdString());
        const CommandResult result = wait(CommandRunner::run(program, {}));
        EXPECT_FALSE(result.started);
        EXPECT_FALSE(result.error.isEmpty());
    }
}

TEST_F(CommandRunnerTest, StopsAToolAtItsTimeLimit)
{
    // With exec, sleep takes over the shell's process, so stopping the tool leaves no child behind
    // that holds the output open.
    const QString hang = tool(QStringLiteral("hang"), "echo before\nexec sleep 30\n");
    QElapsedTimer clock;
    clock.start();
    const CommandResult result = wait(CommandRunner::run(hang, {}, 300ms));
    EXPECT_TRUE(result.started);
    EXPECT_TRUE(result.timedOut);
    EXPECT_FALSE(result.succeeded());
    // Eight seconds is generous for a 300 ms limit yet far below the 30 of the sleep, so only the
    // limit can have ended the run.
    EXPECT_LT(clock.elapsed(), 8000);

    // Without a limit a quick tool simply finishes.
    EXPECT_TRUE(wait(CommandRunner::run(tool(QStringLiteral("quick"), "exit 0\n"), {})).succeeded());
}
