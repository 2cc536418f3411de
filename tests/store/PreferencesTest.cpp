#include "TempHome.h"
#include "support/StoreTestSupport.h"

#include "store/Preferences.h"

#include <QDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace vantorel;
using vantorel::test::fileBytes;
using vantorel::test::writeBytes;

namespace {

class PreferencesTest : public vantorel::test::TempHome {
protected:
    QString file() const { return path(QStringLiteral("data/preferences.json")); }
};

} // namespace

TEST_F(PreferencesTest, ValuesSurviveANewInstance)
{
    {
        Preferences prefs(file());
        EXPECT_FALSE(prefs.contains(QStringLiteral("config")));
        EXPECT_TRUE(prefs.setString(QStringLiteral("config"), QStringLiteral("{\"a\":1}")));
        EXPECT_TRUE(prefs.setInt(QStringLiteral("version"), 1));
        EXPECT_TRUE(prefs.setString(QStringLiteral("gone"), QStringLiteral("x")));
        EXPECT_TRUE(prefs.remove(QStringLiteral("gone")));
        EXPECT_TRUE(prefs.remove(QStringLiteral("never-there")));
    }
    Preferences again(file());
    EXPECT_EQ(again.getString(QStringLiteral("config")), QStringLiteral("{\"a\":1}"));
    EXPECT_EQ(again.getInt(QStringLiteral("version")), 1);
    EXPECT_FALSE(again.contains(QStringLiteral("gone")));
    EXPECT_THROW(again.getInt(QStringLiteral("config")), PreferencesError) << "a text is no integer";
    EXPECT_THROW(again.getString(QStringLiteral("version")), PreferencesError);
}

TEST_F(PreferencesTest, SaveFailingBeforeTheRenameKeepsTheOldFileAndValues)
{
    Preferences prefs(file());
    ASSERT_TRUE(prefs.setString(QStringLiteral("config"), QStringLiteral("old")));
    const QByteArray before = fileBytes(file());
    prefs.setBeforeCommitHook([] { throw std::runtime_error("disk gone"); });
    EXPECT_FALSE(prefs.setString(QStringLiteral("config"), QStringLiteral("new")));
    EXPECT_EQ(prefs.getString(QStringLiteral("config")), QStringLiteral("old")) << "memory follows the disk";
    EXPECT_EQ(fileBytes(file()), before);
    EXPECT_EQ(QDir(path(QStringLiteral("data"))).entryList(QDir::Files), QStringList{QStringLiteral("preferences.json")})
        << "no temporary file is left behind";
}

// A real crash: a child process dies right before the rename of its save.
TEST_F(PreferencesTest, CrashDuringASaveLeavesThePreviousConfigurationReadable)
{
    {
        Preferences prefs(file());
        ASSERT_TRUE(prefs.setString(QStringLiteral("config"), QStringLiteral("{\"overrideDns\":true}")));
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Preferences prefs(file());
        prefs.setBeforeCommitHook([] { _exit(42); });
        prefs.setString(QStringLiteral("config"), QString(200000, QLatin1Char('x')));
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 42) << "the child died inside its save";

    Preferences after(file());
    ASSERT_TRUE(after.isReadable());
    EXPECT_EQ(after.getString(QStringLiteral("config")), QStringLiteral("{\"overrideDns\":true}"));
    EXPECT_TRUE(after.setInt(QStringLiteral("version"), 1)) << "a leftover temporary file does not block saving";
}

TEST_F(PreferencesTest, AnUnreadableFileIsReportedAndNeverOverwritten)
{
    QDir().mkpath(path(QStringLiteral("data")));
    writeBytes(file(), "{\"config\": \"half");
    Preferences prefs(file());
    EXPECT_FALSE(prefs.isReadable());
    EXPECT_THROW(prefs.value(QStringLiteral("config")), PreferencesError);
    EXPECT_FALSE(prefs.setInt(QStringLiteral("version"), 1));
    EXPECT_EQ(fileBytes(file()), QByteArray("{\"config\": \"half"));
}

TEST_F(PreferencesTest, AFolderThatCannotBeMadeFailsTheWrite)
{
    writeBytes(path(QStringLiteral("blocker")), "file");
    Preferences prefs(path(QStringLiteral("blocker/preferences.json")));
    EXPECT_FALSE(prefs.setInt(QStringLiteral("version"), 1));
    EXPECT_FALSE(prefs.contains(QStringLiteral("version")));
}
