/*
 * Checks databases opened with AppDatabase::openBackup: lists can be read, writes are refused, a
 * view in place of a table is not read, and a wrong schema version or a missing file gives an
 * error. makeBackup() fills the app's own database, closes it, copies the file, optionally alters
 * the copy with the sqlite3 tool and then removes write permission. From then on the tests use
 * only the backup's connection, as db() is closed. Comparing fingerprint() before and after shows
 * whether the file or its folder changed.
 */
#include "AppDbFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

using namespace vantorel;
using namespace vantorel::db;
using vantorel::db::test::await;

namespace {

class BackupDatabaseTest : public vantorel::db::test::AppDbFixture {
protected:
    void TearDown() override
    {
        // Let the temporary folder go away.
        QFile::setPermissions(backupDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        AppDbFixture::TearDown();
    }

    QString backupDir() const { return path(QStringLiteral("restore")); }
    QString backupFile() const { return QDir(backupDir()).filePath(QStringLiteral("database.sqlite")); }

    // The app's database as the backup writer leaves it: the file itself, copied.
    void makeBackup(const QString& extraSql = {})
    {
        // The data covers a profile with a selected proxy, and links of three kinds: one without a
        // profile and with an order key, one added to a profile, and one disabled for a profile.
        Profile p = profile(1, QStringLiteral("one"), 0);
        p.selectedMap.insert(QStringLiteral("G"), QStringLiteral("P"));
        await(db().restoreDatabase({p, profile(2, QStringLiteral("two"), 1)}, {script(10, QStringLiteral("s"))},
                                   {rule(100, QStringLiteral("g")), rule(101, QStringLiteral("a"))},
                                   {ProfileRuleLink {std::nullopt, 100, std::nullopt, QStringLiteral("a0")},
                                    ProfileRuleLink {1, 101, RuleScene::added, std::nullopt},
                                    ProfileRuleLink {2, 100, RuleScene::disabled, std::nullopt}}));
        // Closed before copying, so that no open connection still has changes to write to the
        // file.
        await(db().close());
        ASSERT_TRUE(QDir().mkpath(backupDir()));
        ASSERT_TRUE(QFile::copy(dbFile(), backupFile()));
        if (!extraSql.isEmpty()) {
            QProcess tool;
            // If the tool is not installed the path is empty, the process does not start, and the
            // wait below fails the test instead of skipping it. This must come before the
            // permissions are removed, as the tool writes to the copy.
            tool.start(QStandardPaths::findExecutable(QStringLiteral("sqlite3")), {backupFile(), extraSql});
            ASSERT_TRUE(tool.waitForFinished(20000));
            ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        }
        // Read-only on disk, the folder too, so not even a journal could be made.
        QFile::setPermissions(backupFile(), QFile::ReadOwner);
        QFile::setPermissions(backupDir(), QFile::ReadOwner | QFile::ExeOwner);
    }

    // The content's hash followed by the names of the files in the folder, so a journal left
    // beside the database shows up even when the database itself is unchanged: the list would grow
    // from "database.sqlite" to two names. An unreadable file gives an empty result.
    QByteArray fingerprint() const
    {
        QFile file(backupFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
               + QDir(backupDir()).entryList(QDir::Files).join(QLatin1Char(',')).toUtf8();
    }
};

TEST_F(BackupDatabaseTest, ReadsEveryListFromAReadOnlyFileWithoutChangingIt)
{
    makeBackup();
    const QByteArray before = fingerprint();
    auto backup = AppDatabase::openBackup(backupFile());
    // Posted together, as the backup reader does.
    auto profiles = backup->profilesDao().selectProfilesOrdered().get();
    auto scripts = backup->scriptsDao().selectAllScripts().get();
    auto rules = backup->rulesDao().allRuleRows().get();
    auto links = backup->rulesDao().allLinks().get();

    // Built again from the same values as in makeBackup(); the two must be changed together.
    Profile one = profile(1, QStringLiteral("one"), 0);
    one.selectedMap.insert(QStringLiteral("G"), QStringLiteral("P"));
    EXPECT_EQ(await(profiles), (QList<Profile> {one, profile(2, QStringLiteral("two"), 1)}));
    EXPECT_EQ(await(scripts), QList<Script> {script(10, QStringLiteral("s"))});
    EXPECT_EQ(await(rules), (QList<Rule> {rule(100, QStringLiteral("g")), rule(101, QStringLiteral("a"))}));
    EXPECT_EQ(await(links), (QList<ProfileRuleLink> {ProfileRuleLink {std::nullopt, 100, std::nullopt, QStringLiteral("a0")},
                                                     ProfileRuleLink {1, 101, RuleScene::added, std::nullopt},
                                                     ProfileRuleLink {2, 100, RuleScene::disabled, std::nullopt}}));
    // Closed and destroyed before the second fingerprint, so whatever closing might write is
    // covered too.
    await(backup->close());
    backup.reset();
    EXPECT_EQ(fingerprint(), before);
}

TEST_F(BackupDatabaseTest, RefusesEveryWrite)
{
    makeBackup();
    // Make the file writable again: the connection itself must refuse.
    QFile::setPermissions(backupFile(), QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(backupDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray before = fingerprint();
    auto backup = AppDatabase::openBackup(backupFile());
    // Three ways in: a single delete, a whole restore, and a raw script setting user_version,
    // which SQLite keeps in the database file and not in a table.
    EXPECT_THROW(await(backup->profilesDao().deleteAllProfiles()), DatabaseError);
    EXPECT_THROW(await(backup->restoreDatabase({profile(9, QStringLiteral("x"))}, {}, {}, {}, true)), DatabaseError);
    EXPECT_THROW(await(backup->database().run([](Connection& c) { c.executeScript(QStringLiteral("PRAGMA user_version = 5;")); })),
                 DatabaseError);
    // The connection stays usable after the refusals, and both profiles are still there.
    EXPECT_EQ(await(backup->profilesDao().selectProfilesOrdered().get()).size(), 2);
    backup.reset();
    EXPECT_EQ(fingerprint(), before);
}

TEST_F(BackupDatabaseTest, RunsNothingStoredInTheFile)
{
    // A crafted backup: the profiles table swapped for a view, and a trigger.
    makeBackup(QStringLiteral("ALTER TABLE profiles RENAME TO real_profiles;"
                              "CREATE VIEW profiles AS SELECT * FROM real_profiles;"
                              "CREATE TRIGGER t AFTER DELETE ON scripts BEGIN DELETE FROM rules; END;"));
    auto backup = AppDatabase::openBackup(backupFile());
    try {
        // The query is the ordinary one for profiles, but the name now belongs to a view over the
        // renamed table.
        await(backup->profilesDao().selectProfilesOrdered().get());
        FAIL() << "the view was read";
    } catch (const DatabaseError& error) {
        // The wording tells a refused view from other failures, such as a missing table.
        EXPECT_TRUE(error.message().contains(QLatin1String("prohibited"))) << error.message().toStdString();
    }
    // The refusal concerns the view alone: the untouched rules table can still be read over the
    // same connection.
    EXPECT_EQ(await(backup->rulesDao().allRuleRows().get()).size(), 2);
}

TEST_F(BackupDatabaseTest, AFileWithoutTheSchemaVersionFailsToOpen)
{
    makeBackup(QStringLiteral("PRAGMA user_version = 0;"));
    // Opening does not throw here; the error arrives with the first query that is awaited, so a
    // caller must expect it there.
    auto backup = AppDatabase::openBackup(backupFile());
    EXPECT_THROW(await(backup->scriptsDao().selectAllScripts().get()), DatabaseError);
    auto missing = AppDatabase::openBackup(path(QStringLiteral("nowhere/database.sqlite")));
    EXPECT_THROW(await(missing->scriptsDao().selectAllScripts().get()), DatabaseError);
    // A missing file is not created, and neither is its folder.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("nowhere"))));
}

} // namespace
