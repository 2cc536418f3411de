/*
 * Pins the file layout under the app's home folder, plus the helpers that write text files and
 * clean up file names. The layout and logs tests read the shared instance, while the failure test
 * builds its own object so that a plain file can stand where a folder is needed. Asking for a path
 * leaves the disk untouched except for the logs folder, which is made on request.
 */
#include "common/AppPaths.h"

#include "FreshPathsHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace vantorel;
using namespace Qt::StringLiterals;

namespace {
class AppPathsTest : public test::FreshPathsHome { };
} // namespace

TEST_F(AppPathsTest, HomeFollowsTheDataFolderAndNamesTheFiles)
{
    const AppPaths& paths = AppPaths::instance();
    const QString home = path(u".local/share/Vantorel"_s);
    EXPECT_EQ(paths.getHomeDirPath(), home);
    // Each right-hand side is relative to the home folder. A profile id becomes a file name (4096
    // gives profiles/4096.yaml), while a provider id names a folder.
    const QList<std::pair<QString, QString>> expected = {
        {paths.getConfigFilePath(), u"config.yaml"_s},
        {paths.getProfilesDirPath(), u"profiles"_s},
        {paths.profileFilePath(u"4096"_s), u"profiles/4096.yaml"_s},
        {paths.getProvidersDirPath(), u"profiles/providers"_s},
        {paths.providerDirPath(u"7"_s), u"profiles/providers/7"_s},
        {paths.scriptsDirPath(), u"scripts"_s},
        {paths.databaseFilePath(), u"database.sqlite"_s},
        {paths.getPreferencesFilePath(), u"preferences.json"_s},
        {paths.getBackupFilePath(), u"backup.zip"_s},
        {paths.getRestoreDirPath(), u"restore"_s},
    };
    for (const auto& [actual, relative] : expected)
        EXPECT_EQ(actual, home + u'/' + relative);
    EXPECT_FALSE(QFileInfo::exists(home)) << "getters other than the logs folder create nothing";
    EXPECT_TRUE(QFileInfo(paths.getTempFilePath()).fileName().startsWith(u"temp"_s));
    // Two calls must differ, or two temporary files in use together would overwrite each other.
    EXPECT_NE(paths.getTempFilePath(), paths.getTempFilePath());
}

TEST_F(AppPathsTest, LogsFolderIsCreatedOnFirstUse)
{
    const AppPaths& paths = AppPaths::instance();
    const QString logs = paths.getLogsDirPath();
    EXPECT_EQ(logs, paths.getHomeDirPath() + u"/logs"_s);
    EXPECT_TRUE(QFileInfo(logs).isDir());
    // Asking again with the folder already present must give the same path, not an error.
    EXPECT_EQ(paths.getLogsDirPath(), logs);
}

TEST_F(AppPathsTest, LogsFolderFailureIsAnError)
{
    // A file where the home folder should be.
    QFile blocker(path(u"blocked"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const AppPaths paths(path(u"blocked"_s), home(), std::nullopt);
    EXPECT_THROW(paths.getLogsDirPath(), FileError);
}

TEST_F(AppPathsTest, WriteTextFileCreatesFoldersAndReplaces)
{
    const QString file = path(u"a/b/c.txt"_s);
    EXPECT_EQ(writeTextFile(file, u"first \u00e9"_s), file);
    // The second text is shorter on purpose: 6 bytes over 8 in UTF-8. Writing without truncation
    // would leave the two bytes of the accented letter at the end.
    EXPECT_EQ(writeTextFile(file, u"second"_s), file);
    QFile read(file);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    EXPECT_EQ(read.readAll(), QByteArray("second"));
    QFile blocker(path(u"file"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The parent is a regular file, so no folder can be made there and the write must throw.
    EXPECT_THROW(writeTextFile(path(u"file/inside.txt"_s), u"x"_s), FileError);
}

TEST(SanitizeFileName, ReplacesRunsOfUnsafeCharacters)
{
    // A whole run becomes one underscore: the blank, slash and blank after "a" give a single "_",
    // and so do the five characters between z and w. Empty input stays empty.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"a / b:c", u"a_b_c"},
        {u"Vantorel", u"Vantorel"},
        {u"x\\y*z?\"<>|w", u"x_y_z_w"},
        {u"tab\there\nnl", u"tab_here_nl"},
        {u"", u""},
    };
    for (const auto& [input, output] : cases)
        EXPECT_EQ(sanitizeFileName(QString::fromUtf16(input)), QString::fromUtf16(output));
}
