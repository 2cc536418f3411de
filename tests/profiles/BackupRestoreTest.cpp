// Backup archives and their restore between two app homes with different
// profile-file keys, on real database files: what the archive holds, what a
// restore brings back per strategy and option, and that hostile or broken
// archives change nothing.
#include "BackupHomes.h"
#include "LargeYaml.h"
#include "QtWarnings.h"
#include "ScopedLanguage.h"
#include "TempHome.h"
#include "UnloadablePlugins.h"
#include "WaitFor.h"

#include "common/AppPaths.h"
#include "common/BackgroundTask.h"
#include "core/ScriptFiles.h"
#include "profiles/BackupArchive.h"
#include "profiles/BackupRestore.h"
#include "profiles/BackupService.h"
#include "store/db/AppDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <memory>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// The ids also name the files: profile 101 lies in profiles/101.yaml and script 201 in
// scripts/201.js, which the tests below spell out.
constexpr qint64 kWork = 101;
constexpr qint64 kHomeProfile = 102;
constexpr qint64 kScript = 201;
const QByteArray kWorkText = "proxies:\n  - name: work\n";
const QByteArray kHomeText = "proxies:\n  - name: home\n";

// Gives each test two homes under one temporary folder, one to back up and one to restore into.
// Their keys are 32 times 'a' and 32 times 'b', so a profile file carried over byte for byte would
// not decode in the target.
class BackupRestoreTest : public TempHome {
protected:
    void SetUp() override
    {
        TempHome::SetUp();
        source = std::make_unique<BackupHome>(path(u"a"_s), 'a');
        target = std::make_unique<BackupHome>(path(u"b"_s), 'b');
    }
    void TearDown() override
    {
        // The homes close their databases before the base class tears down, while their folders
        // are still there.
        source.reset();
        target.reset();
        TempHome::TearDown();
    }

    // The source's data: two profiles (one using a script), a global rule
    // disabled for one profile, an added rule, and settings.
    void seedSource()
    {
        Profile work = source->addProfile(kWork, u"work"_s, kWorkText);
        source->addProfile(kHomeProfile, u"home"_s, kHomeText);
        source->addScript(kScript, u"rename"_s, u"const main = (c) => c;"_s);
        work.overwriteType = OverwriteType::script;
        work.scriptId = kScript;
        // The row is written a second time, now that the script it points to exists; the same id
        // makes this an update, not a third profile.
        awaitFuture(source->database->profilesDao().upsertProfile(work));
        source->addGlobalRule(Rule { 301, u"DOMAIN,global.test,DIRECT"_s, std::nullopt });
        source->addProfileRule(kWork, Rule { 302, u"DOMAIN,added.test,REJECT"_s, std::nullopt });
        // Rule 301 applies to every profile, and this adds a link row that turns it off for
        // profile 102. Together with rule 302, which belongs to profile 101, the link table then
        // holds more than one kind of link.
        source->disableRule(kHomeProfile, 301);
        source->settle();
        ProviderContainer& c = *source->container;
        c.appSettingProvider.update([](AppSettingProps p) {
            p.locale = u"ja"_s;
            return p;
        });
        c.currentProfileIdProvider.set(kHomeProfile);
        // The password is set so that tests can show it is missing from the archive, while the
        // address, user and file name travel along.
        c.davSettingProvider.set(DAVProps { u"https://dav.test/"_s, u"ann"_s, u"source-secret"_s, u"mine.zip"_s });
        c.overrideDnsProvider.set(true);
    }

    BackupArchive backup() { return waitForTask(source->service->buildBackupArchive()); }

    // Puts the archive where a restore reads it in the target home.
    void handToTarget(const QString& archive)
    {
        // QFile::copy refuses to overwrite, so an archive from an earlier step has to go first.
        QFile::remove(target->paths.getBackupFilePath());
        ASSERT_TRUE(QFile::copy(archive, target->paths.getBackupFilePath()));
    }

    RestoreOutcome restore(RestoreOption option = RestoreOption::all)
    {
        return waitForTask(target->service->restoreFromBackup(option));
    }

    // Runs a restore that must fail and gives its text.
    QString failingRestore(RestoreOption option = RestoreOption::all)
    {
        try {
            restore(option);
        } catch (const std::exception& error) {
            return QString::fromUtf8(error.what());
        }
        // Reached just when nothing was thrown. The failure is recorded without ending the test,
        // and the empty text makes the caller's own comparison fail too.
        ADD_FAILURE() << "the restore succeeded";
        return {};
    }

    void expectNoLeftovers()
    {
        // A restore clears away its working folder and also the archive it was given, whether it
        // succeeds or fails. A test that restores twice must therefore put an archive in place
        // again before the second run.
        EXPECT_FALSE(QFileInfo::exists(target->paths.getRestoreDirPath()));
        EXPECT_FALSE(QFileInfo::exists(target->paths.getBackupFilePath()));
    }

    void setStrategy(RestoreStrategy strategy)
    {
        target->container->appSettingProvider.update([strategy](AppSettingProps p) {
            p.restoreStrategy = strategy;
            return p;
        });
    }

    std::unique_ptr<BackupHome> source;
    std::unique_ptr<BackupHome> target;
};

TEST_F(BackupRestoreTest, ArchiveHoldsCurrentDataInOrderWithPlainProfilesAndNoStrayOrLinkedFiles)
{
    // The expected archive has five entries although profiles/ holds four files: 999.yaml has no
    // row, and 103.yaml has a row but is a link. Profile 103 is still in the database, so what
    // keeps its file out is the link alone.
    seedSource();
    // A file of a deleted profile, and a profile whose file is a link to a secret elsewhere.
    QFile stray(source->homeFile(u"profiles/999.yaml"_s));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.write("stray");
    stray.close();
    const QString secret = path(u"secret.txt"_s);
    writeTextFile(secret, u"do not take me"_s);
    Profile linked;
    linked.id = 103;
    linked.label = u"linked"_s;
    awaitFuture(source->database->profilesDao().upsertProfile(linked));
    ASSERT_TRUE(QFile::link(secret, source->homeFile(u"profiles/103.yaml"_s)));
    // Waits until the container lists profile 103 too, so that its absence from the archive cannot
    // come from a list that had not caught up.
    source->settle();
    // Sets mode 0600 explicitly, so the mode found in the archive below is known and does not
    // depend on the umask.
    QFile::setPermissions(source->homeFile(u"scripts/201.js"_s), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFileInfo scriptInfo(source->homeFile(u"scripts/201.js"_s));

    const BackupArchive archive = backup();
    ASSERT_TRUE(QFileInfo(archive.path).isFile());
    EXPECT_EQ(zipNames(archive.path),
        (QStringList { u"database.sqlite"_s, u"config.json"_s, u"profiles/101.yaml"_s, u"profiles/102.yaml"_s,
            u"scripts/201.js"_s }));
    EXPECT_EQ(zipEntry(archive.path, u"profiles/101.yaml"_s), kWorkText);
    const Json config = json::parse(*zipEntry(archive.path, u"config.json"_s));
    // back() is the last value in the object, and the key order checked below shows that it
    // belongs to "version": the version comes last and is 1.
    EXPECT_EQ(config.back(), 1);
    EXPECT_EQ(config.items().begin().key(), "currentProfileId");
    EXPECT_EQ(std::prev(config.end()).key(), "version");
    EXPECT_EQ(config["davProps"].count("password"), 0u);
    const auto [mtime, mode] = zipEntryStat(archive.path, u"scripts/201.js"_s);
    // The zip's own time field counts in steps of two seconds.
    EXPECT_NEAR(double(mtime), double(scriptInfo.lastModified().toSecsSinceEpoch()), 2.0);
    // The mask drops the file type bits and leaves the permissions alone.
    EXPECT_EQ(mode & 0777, 0600u);

    // The archive lies in a private folder that goes with the last copy.
    const QString folder = archive.file->folderPath();
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    {
        // This is a copy that shares the file object with archive. Its end at the closing brace
        // must not remove the folder while archive still holds it.
        BackupArchive moved = archive;
    }
    EXPECT_TRUE(QFileInfo::exists(folder));
}

// Python's zip reader, another implementation than the one that wrote the
// archive: every entry's check passes, and per entry the method and bytes.
QMap<QString, std::pair<int, QByteArray>> readWithPython(const QString& archive)
{
    QProcess python;
    // testzip() returns None when every entry's checksum fits. A failed assert makes the
    // interpreter exit with a nonzero code, which is checked below.
    python.start(u"python3"_s,
        { u"-c"_s,
            u"import sys, zipfile, hashlib\n"
            "z = zipfile.ZipFile(sys.argv[1])\n"
            "assert z.testzip() is None\n"
            "for i in z.infolist():\n"
            "    print(i.filename, i.compress_type, hashlib.sha256(z.read(i)).hexdigest())\n"_s,
            archive });
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    QMap<QString, std::pair<int, QByteArray>> entries;
    for (const QByteArray& line : python.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // Each printed line has three fields: name, method and hash. The output ends in a newline,
        // so the last piece of the split is empty, has one field and is skipped.
        if (fields.size() == 3)
            entries.insert(QString::fromUtf8(fields[0]), { fields[1].toInt(), fields[2] });
    }
    return entries;
}

TEST_F(BackupRestoreTest, ProfilesDeflatedSideBySideMakeAnArchiveAnyReaderChecksAndRestoresWhole)
{
    // Larger than the pieces a profile is deflated in, empty, and one not
    // encoded with this machine's key (it goes in as it is).
    const QByteArray large = makeLargeYaml(3 * 1024 * 1024).toUtf8();
    const QByteArray foreign = "proxies: [] # written by another program\n";
    // Each of the six files ends in its own digit, so their hashes differ and two entries swapped
    // during parallel work would be noticed.
    for (qint64 id = 1; id <= 6; ++id)
        source->addProfile(id, u"large "_s + QString::number(id), large + QByteArray::number(id));
    source->addProfile(7, u"empty"_s, QByteArray());
    source->addProfile(8, u"foreign"_s, "placeholder");
    // addProfile wrote an encoded placeholder; this replaces it with plain text, so the file is
    // one that this home's codec did not write.
    writeTextFile(source->homeFile(u"profiles/8.yaml"_s), QString::fromUtf8(foreign));
    source->settle();

    const BackupArchive archive = backup();
    const auto entries = readWithPython(archive.path);
    const auto sha = [](const QByteArray& bytes) {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    };
    // The number zip uses for deflate; stored entries have 0. The empty profile is expected to be
    // marked as deflated as well.
    constexpr int deflated = 8;
    for (qint64 id = 1; id <= 6; ++id)
        EXPECT_EQ(entries.value(u"profiles/%1.yaml"_s.arg(id)),
            std::make_pair(deflated, sha(large + QByteArray::number(id))));
    EXPECT_EQ(entries.value(u"profiles/7.yaml"_s), std::make_pair(deflated, sha(QByteArray())));
    EXPECT_EQ(entries.value(u"profiles/8.yaml"_s), std::make_pair(deflated, sha(foreign)));
    // The first two names are the database and config.json, so position 2 is the first profile.
    // The entries follow the order of the profiles, whichever was deflated first.
    EXPECT_EQ(zipNames(archive.path).mid(2, 3),
        (QStringList { u"profiles/1.yaml"_s, u"profiles/2.yaml"_s, u"profiles/3.yaml"_s }));
    // Nothing of the work is left beside the archive.
    EXPECT_EQ(QDir(archive.file->folderPath()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
        QStringList { u"backup.zip"_s });

    handToTarget(archive.path);
    restore();
    // The target reads with its own key, so the restore must have encoded the plain entries anew.
    // That holds for the foreign file too: it went in unencoded, and profileText would give none
    // had it stayed that way.
    EXPECT_EQ(target->profileText(6), large + "6");
    EXPECT_EQ(target->profileText(7), QByteArray());
    EXPECT_EQ(target->profileText(8), foreign);
    expectNoLeftovers();
}

TEST_F(BackupRestoreTest, ArchiveFolderIsRemovedWithItsLastCopy)
{
    seedSource();
    QString folder;
    {
        // The inner scope ends the life of the sole copy, while the folder's path is kept outside
        // for the check.
        const BackupArchive archive = backup();
        folder = archive.file->folderPath();
    }
    EXPECT_FALSE(QFileInfo::exists(folder));
    // An empty temporary folder shows that the database copy and other working files went as well,
    // not just the archive.
    EXPECT_TRUE(QDir(source->paths.getTemporaryDirPath()).isEmpty());
}

// The preferences may lack the data version (its write failed at start-up):
// the archive is still of the current layout and restores as one.
TEST_F(BackupRestoreTest, ArchiveWithoutAStoredVersionSaysCurrentAndRestoresItsProfiles)
{
    seedSource();
    // Takes away the version that the home's constructor stored, so the 1 found in config.json
    // cannot come from the preferences.
    source->prefs->remove(u"version"_s);
    const BackupArchive archive = backup();
    EXPECT_EQ(json::parse(*zipEntry(archive.path, u"config.json"_s))["version"], 1);
    handToTarget(archive.path);
    restore();
    target->settle();
    // Rows are compared whole, so labels, addresses and the script reference must survive along
    // with the ids.
    EXPECT_EQ(target->profileRows(), source->profileRows());
    EXPECT_EQ(target->profileText(kWork), kWorkText);
    EXPECT_EQ(target->container->currentProfileIdProvider.value(), kHomeProfile);
}

TEST_F(BackupRestoreTest, NameOfferedForALocalBackupCarriesTheLocalDate)
{
    // One minute before midnight tells local from UTC dates: in a zone west of Greenwich the UTC
    // date would already be 8 March.
    EXPECT_EQ(backupFileName(QDateTime(QDate(2025, 3, 7), QTime(23, 59))), u"Vantorel_backup_2025-03-07.zip"_s);
}

TEST_F(BackupRestoreTest, RoundTripIntoAHomeWithAnotherKeyGivesTheSameReadableData)
{
    seedSource();
    // The temporary archive lives until the end of this statement, so its folder is still there
    // while the copy is made and is removed right after.
    handToTarget(backup().path);
    const RestoreOutcome outcome = restore();
    EXPECT_TRUE(outcome.unreadableProfiles.isEmpty());
    target->settle();

    EXPECT_EQ(target->profileRows(), source->profileRows());
    EXPECT_EQ(target->scriptRows(), source->scriptRows());
    EXPECT_EQ(target->ruleRows(), source->ruleRows());
    // The links carry three facts: which rules are global, which belong to a profile, and which
    // are disabled for one.
    EXPECT_EQ(target->linkRows(), source->linkRows());
    EXPECT_EQ(target->profileText(kWork), kWorkText);
    EXPECT_EQ(target->profileText(kHomeProfile), kHomeText);
    QFile script(target->homeFile(u"scripts/201.js"_s));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    EXPECT_EQ(script.readAll(), "const main = (c) => c;");

    ProviderContainer& c = *target->container;
    EXPECT_EQ(c.appSettingProvider.value().locale, u"ja"_s);
    EXPECT_EQ(c.currentProfileIdProvider.value(), kHomeProfile);
    EXPECT_TRUE(c.overrideDnsProvider.value());
    ASSERT_TRUE(c.davSettingProvider.value());
    EXPECT_EQ(c.davSettingProvider.value()->fileName, u"mine.zip"_s);
    // Another account binding here: the password is asked for again.
    EXPECT_EQ(c.davSettingProvider.value()->password, QString());
    expectNoLeftovers();
}

// The two expectations depend on different inputs: the strategy alone decides whether local rows
// stay, and the option alone decides whether settings are taken over. The four cases cover each
// pairing once.
struct StrategyCase {
    const char* name;
    RestoreStrategy strategy;
    RestoreOption option;
    bool localProfileStays;
    bool settingsRestored;
};

class RestoreStrategyTest : public BackupRestoreTest, public ::testing::WithParamInterface<StrategyCase> { };

TEST_P(RestoreStrategyTest, MergesOrReplacesRowsAndSetsSettingsOnlyForAll)
{
    const StrategyCase c = GetParam();
    seedSource();
    target->addProfile(500, u"local"_s, "proxies: []\n");
    // The same id as one in the archive, with other content: replaced.
    target->addProfile(kWork, u"old work"_s, "old");
    target->settle();
    // The local profile is made current so that a change of this setting shows whether settings
    // were restored.
    target->container->currentProfileIdProvider.set(500);
    setStrategy(c.strategy);
    // Both homes have a profile 101, here with the text "old", so the restore meets a row and a
    // file that already exist.
    handToTarget(backup().path);
    restore(c.option);
    target->settle();

    QList<qint64> ids;
    for (const Profile& p : target->profileRows())
        ids.append(p.id);
    // With the compatible strategy it is enough that profile 500 is still there. With override the
    // list must be exactly 101 and 102, in the archive's order.
    if (c.localProfileStays)
        EXPECT_TRUE(ids.contains(500)) << c.name;
    else
        EXPECT_EQ(ids, (QList<qint64> { kWork, kHomeProfile })) << c.name;
    // After override no local rows remain to sort among, so the restored profiles are numbered
    // from 0.
    if (!c.localProfileStays) {
        const QList<Profile> rows = target->profileRows();
        EXPECT_EQ(rows.at(0).order, 0);
        EXPECT_EQ(rows.at(1).order, 1);
    }
    EXPECT_EQ(target->profileText(kWork), kWorkText) << c.name;
    // Files of rows that override removed stay until the cache is pruned.
    EXPECT_TRUE(target->profileText(500).has_value()) << c.name;
    const ProviderContainer& t = *target->container;
    // With onlyProfiles the current profile stays 500, even when override has removed that row:
    // the setting is left alone and not adjusted to the new rows.
    EXPECT_EQ(t.currentProfileIdProvider.value(), c.settingsRestored ? kHomeProfile : 500) << c.name;
    EXPECT_EQ(t.appSettingProvider.value().locale == u"ja"_s, c.settingsRestored) << c.name;
    expectNoLeftovers();
}

INSTANTIATE_TEST_SUITE_P(Strategies, RestoreStrategyTest,
    ::testing::Values(StrategyCase { "compatible all", RestoreStrategy::compatible, RestoreOption::all, true, true },
        StrategyCase { "override all", RestoreStrategy::override, RestoreOption::all, false, true },
        StrategyCase { "compatible profiles", RestoreStrategy::compatible, RestoreOption::onlyProfiles, true, false },
        StrategyCase { "override profiles", RestoreStrategy::override, RestoreOption::onlyProfiles, false, false }),
    [](const auto& info) {
        // Test names may not contain spaces, so "compatible all" becomes compatible_all.
        QString name = QString::fromLatin1(info.param.name);
        name.replace(u' ', u'_');
        return name.toStdString();
    });

TEST_F(BackupRestoreTest, StoredPasswordStaysForTheSameServerAndAccountAndOneInAnOlderArchiveIsUsed)
{
    // Three restores run in a row on the same target, and each starts from the binding that the
    // one before it left.
    seedSource();
    // Address and user match the seeded source, but password and file name differ. The password
    // must come from here and the file name from the archive.
    target->container->davSettingProvider.set(
        DAVProps { u"https://dav.test/"_s, u"ann"_s, u"kept"_s, u"backup.zip"_s });
    handToTarget(backup().path);
    restore();
    ASSERT_TRUE(target->container->davSettingProvider.value());
    EXPECT_EQ(target->container->davSettingProvider.value()->password, u"kept"_s);
    EXPECT_EQ(target->container->davSettingProvider.value()->fileName, u"mine.zip"_s);

    // An archive of an older version kept the password in config.json.
    Json config = source->container->configProvider.value().toJson();
    // Here address, user and password all differ from the stored binding, so the earlier "kept"
    // does not belong to this account and the archive's password is taken.
    config["davProps"] = { { "uri", "https://other.test/" }, { "user", "bob" }, { "password", "from-archive" } };
    config["version"] = 1;
    writeZip(target->paths.getBackupFilePath(), { { u"config.json"_s, json::dumpUtf8(config) } });
    restore();
    EXPECT_EQ(target->container->davSettingProvider.value()->password, u"from-archive"_s);

    // An archive without a binding leaves the binding as it is.
    config.erase("davProps");
    writeZip(target->paths.getBackupFilePath(), { { u"config.json"_s, json::dumpUtf8(config) } });
    restore();
    // The user still comes from the second restore, which shows that a missing davProps is read as
    // no change and not as an empty binding.
    EXPECT_EQ(target->container->davSettingProvider.value()->user, u"bob"_s);
}

TEST_F(BackupRestoreTest, ProfileEntryThatDoesNotOpenHereIsLeftOutAndNamed)
{
    seedSource();
    const BackupArchive archive = backup();
    // An older archive carried profile files encoded with its machine's key.
    std::vector<ZipEntry> entries;
    // Unpacks the whole archive and packs it again with two entries changed. Profile 101 gets a
    // key that neither home has; profile 102 gets the target's own key, which the restore can
    // open.
    for (const QString& name : zipNames(archive.path)) {
        QByteArray bytes = *zipEntry(archive.path, name);
        if (name == u"profiles/101.yaml"_s)
            bytes = DataCodec::encodeWithKey(bytes, QByteArray(32, 'z'));
        if (name == u"profiles/102.yaml"_s)
            bytes = DataCodec::encodeWithKey(bytes, target->key);
        entries.push_back({ name, bytes });
    }
    writeZip(target->paths.getBackupFilePath(), entries);
    const RestoreOutcome outcome = restore();
    ASSERT_EQ(outcome.unreadableProfiles.size(), 1);
    EXPECT_EQ(outcome.unreadableProfiles.front().id, kWork);
    target->settle();
    // The row of the unreadable profile is restored all the same and can be fetched again by its
    // address; what is missing is its file.
    EXPECT_EQ(target->profileRows().size(), 2);
    EXPECT_FALSE(QFileInfo::exists(target->homeFile(u"profiles/101.yaml"_s)));
    EXPECT_EQ(target->profileText(kHomeProfile), kHomeText);
}

TEST_F(BackupRestoreTest, DatabaseOfAnotherVersionIsRefusedInTheUserLanguage)
{
    seedSource();
    const BackupArchive archive = backup();
    std::vector<ZipEntry> entries;
    for (const QString& name : zipNames(archive.path)) {
        QByteArray bytes = *zipEntry(archive.path, name);
        // The schema version sits big-endian at offset 60 of the file's header.
        if (name == u"database.sqlite"_s)
            bytes.replace(60, 4, QByteArray::fromHex("00000007"));
        // Entries other than the database go back unchanged, so the version number is the one
        // thing that can cause the refusal.
        entries.push_back({ name, bytes });
    }
    writeZip(target->paths.getBackupFilePath(), entries);
    ScopedLanguage language(u"zh_CN"_s);
    const QString failure = failingRestore();
    // The 7 in the text is the number written into the header above, so the message must be filled
    // in from the file itself.
    EXPECT_EQ(failure, u"备份中的数据库版本为 7，当前版本的应用无法读取"_s);
}

// The restore's own failures are said in the user's language.
TEST_F(BackupRestoreTest, RestoreFolderThatCannotBeMadeIsSaidInTheUserLanguage)
{
    seedSource();
    const BackupArchive archive = backup();
    // A file stands where a parent folder is needed, so creating blocker/restore fails whatever
    // rights the test runs with.
    writeTextFile(path(u"blocker"_s), u"a file where the folder must go"_s);
    const QString restoreDir = path(u"blocker/restore"_s);
    ScopedLanguage language(u"ja"_s);
    try {
        // Called directly and not through the service, so that the test can choose the restore
        // folder. The exact text is expected, with that folder's path filled in.
        readBackupArchive(archive.path, restoreDir, target->paths.getHomeDirPath(), "key", BackupTexts::current());
        ADD_FAILURE() << "the restore folder was made";
    } catch (const FileError& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()), u"フォルダー "_s + restoreDir + u" を作成できません"_s);
    }
}

// A backup's failures are said in the user's language: the texts are taken
// when it starts and filled in by the worker that fails. Files stand where a
// folder must go, since permissions stop no root.
TEST_F(BackupRestoreTest, BackupFailuresAreSaidInTheUserLanguage)
{
    seedSource();
    ScopedLanguage language(u"ru"_s);
    const QString temporary = source->paths.getTemporaryDirPath();
    // The temporary folder gives way to a file of the same name, so the private folder for the
    // archive cannot be created inside it.
    ASSERT_TRUE(QDir(temporary).removeRecursively());
    writeTextFile(temporary, u"a file where the folder must go"_s);
    QString failure;
    try {
        backup();
    } catch (const FileError& error) {
        failure = QString::fromUtf8(error.what());
    }
    // The message goes on with a reason after the colon, so just the part before it is compared.
    EXPECT_TRUE(failure.startsWith(u"Не удаётся создать личную папку в "_s + temporary + u": "_s))
        << failure.toStdString();
    QFile::remove(temporary);
    // The folder is put back before the next checks, which call the writer directly with paths of
    // their own.
    QDir().mkpath(temporary);

    const QString copy = path(u"copy.sqlite"_s);
    writeTextFile(copy, u"database bytes"_s);
    writeTextFile(path(u"blocker"_s), u"a file where the folder must go"_s);
    BackupContents contents;
    contents.homeDir = source->paths.getHomeDirPath();
    contents.profileIds = { kWork };
    // Each case spoils one of the three paths and leaves the other two usable, so the message
    // shows which step failed. The expected text is compared as a beginning.
    struct Case {
        const char* name;
        QString databaseCopy;
        QString archive;
        QString scratch;
        QString expected;
    };
    const Case cases[] = {
        { "no database copy", path(u"missing.sqlite"_s), path(u"out/a.zip"_s), path(u"scratch"_s),
            u"Не удаётся прочитать копию базы данных "_s + path(u"missing.sqlite"_s) },
        { "scratch folder blocked", copy, path(u"out/b.zip"_s), path(u"blocker/scratch"_s),
            u"Не удаётся создать "_s + path(u"blocker/scratch/config.json"_s) + u": "_s },
        { "archive folder blocked", copy, path(u"blocker/c.zip"_s), path(u"scratch"_s),
            u"Не удаётся создать "_s + path(u"blocker/c.zip"_s) + u": "_s },
    };
    // Taken once on the test's thread and passed in, so the worker needs no access to the current
    // language.
    const BackupTexts texts = BackupTexts::current();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString said;
        // The lambda captures by reference, so the future has to be awaited before this round of
        // the loop ends. awaitFuture also rethrows on this thread what the worker threw.
        QFuture<void> writing = runInBackground(
            [&] { writeBackupArchive(contents, c.databaseCopy, c.archive, c.scratch, texts); });
        try {
            awaitFuture(writing);
        } catch (const FileError& error) {
            said = QString::fromUtf8(error.what());
        }
        EXPECT_TRUE(said.startsWith(c.expected)) << said.toStdString();
    }
}

TEST_F(BackupRestoreTest, ArchiveWithoutDatabaseRestoresSettingsAndLeavesTablesAlone)
{
    target->addProfile(500, u"local"_s, "proxies: []\n");
    target->settle();
    // Override would delete profile 500 if an empty database were read in its place. One remaining
    // row shows that a missing database means the tables are not touched.
    setStrategy(RestoreStrategy::override);
    Json config = Config {}.toJson();
    config["overrideDns"] = true;
    config["version"] = 1;
    writeZip(target->paths.getBackupFilePath(), { { u"config.json"_s, json::dumpUtf8(config) } });
    restore();
    EXPECT_EQ(target->profileRows().size(), 1);
    EXPECT_TRUE(target->container->overrideDnsProvider.value());
}

TEST(BackupEntryNames, NormalisedInsideTheRestoreFolderOrRefused)
{
    // Each ".." takes back one earlier part: a/../b.txt leaves b.txt, while a/../../evil takes
    // back more than it has and is refused. Backslashes count as separators too. A name that comes
    // down to the folder itself, such as a/.., names no file and is refused as well.
    const std::vector<std::pair<QString, std::optional<QString>>> cases {
        { u"a/../b.txt"_s, u"b.txt"_s },
        { u"profiles/./1.yaml"_s, u"profiles/1.yaml"_s },
        { u"scripts//2.js"_s, u"scripts/2.js"_s },
        { u"dir\\file.js"_s, u"dir/file.js"_s },
        { u"../evil"_s, std::nullopt },
        { u"a/../../evil"_s, std::nullopt },
        { u"..\\evil"_s, std::nullopt },
        { u"/etc/x"_s, std::nullopt },
        { u"\\etc\\x"_s, std::nullopt },
        { u"."_s, std::nullopt },
        { u""_s, std::nullopt },
        { u"a/.."_s, std::nullopt },
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(normalisedEntryName(name), expected) << name.toStdString();
}

struct HostileCase {
    const char* name;
    // Entries besides a valid config.json and database, or in their place.
    std::vector<ZipEntry> entries;
    // When false, nothing of the real backup goes in, and the case's own entries are the whole
    // archive.
    bool withConfig = true;
    // The first number caps the entries, the second the unpacked bytes; an empty initialiser keeps
    // the defaults.
    UnpackLimits limits {};
    // Empty: the restore succeeds (the entries are skipped).
    QString error;
};

// The parameter is an index into hostileCases(), which builds its list anew at each call, so its
// order must not vary between calls.
class HostileArchiveTest : public BackupRestoreTest, public ::testing::WithParamInterface<int> { };

std::vector<HostileCase> hostileCases()
{
    const QString invalid = u"Invalid backup file"_s;
    const QString tooLarge = u"The backup file is too large to restore"_s;
    // The first three cases expect the bad entry to be skipped and the rest restored. The caps are
    // set below what the archive holds: five real entries and two more against a limit of 3, and
    // one entry of 64 KiB against 32 KiB. That entry repeats a single letter and packs very small,
    // so it is the unpacked size that counts.
    return {
        { "slip", { { u"../../slip-outside"_s, "x" }, { u"a/../../../slip-outside"_s, "x" } }, true, {}, {} },
        { "absolute", { { u"/tmp/vantorel-absolute-entry"_s, "x" } }, true, {}, {} },
        { "link", { { u"profiles/101.yaml"_s, "/etc/passwd", 0120777 } }, true, {}, {} },
        { "entries past the cap", { { u"a"_s, "1" }, { u"b"_s, "2" } }, true, UnpackLimits { 3, qint64(1) << 30 },
            tooLarge },
        { "bytes past the cap", { { u"big"_s, QByteArray(64 * 1024, 'x') } }, true, UnpackLimits { 100, 32 * 1024 },
            tooLarge },
        { "no config.json", { { u"database.sqlite"_s, "x" } }, false, {}, invalid },
        { "config.json a list", { { u"config.json"_s, "[1, 2]" } }, false, {}, invalid },
        { "config.json not JSON", { { u"config.json"_s, "{nope" } }, false, {}, invalid },
        { "config.json a link", { { u"config.json"_s, "../../prefs.json", 0120777 } }, false, {}, invalid },
        { "not a zip", {}, false, {}, invalid },
    };
}

TEST_P(HostileArchiveTest, WritesNothingOutsideAndFailsCleanly)
{
    const HostileCase c = hostileCases().at(size_t(GetParam()));
    seedSource();
    target->addProfile(500, u"local"_s, "proxies: []\n");
    target->settle();
    const QList<Profile> rowsBefore = target->profileRows();
    const BackupArchive archive = backup();

    std::vector<ZipEntry> entries;
    if (c.withConfig) {
        for (const QString& name : zipNames(archive.path)) {
            // The link takes the place of the real entry. writeZip would fail on a second entry
            // with the same name.
            if (name == u"profiles/101.yaml"_s && std::string_view(c.name) == "link")
                continue;
            entries.push_back({ name, *zipEntry(archive.path, name) });
        }
    }
    entries.insert(entries.end(), c.entries.begin(), c.entries.end());
    if (std::string_view(c.name) == "not a zip") {
        writeTextFile(target->paths.getBackupFilePath(), u"PK but not really"_s);
    } else {
        writeZip(target->paths.getBackupFilePath(), entries);
    }
    // Set in each case, with the defaults where a case names no limits of its own.
    target->service->setUnpackLimits(c.limits);

    if (c.error.isEmpty()) {
        restore();
        target->settle();
        // Three rows are the local profile 500 and the archive's 101 and 102. In the link case the
        // row of 101 comes in with the database, although its file does not.
        EXPECT_EQ(target->profileRows().size(), 3) << c.name;
        // A link entry is never written: the profile keeps no file at all.
        if (std::string_view(c.name) == "link") {
            EXPECT_FALSE(QFileInfo::exists(target->homeFile(u"profiles/101.yaml"_s)));
        }
    } else {
        EXPECT_EQ(failingRestore(), c.error) << c.name;
        EXPECT_EQ(target->profileRows(), rowsBefore) << c.name;
        // The source's language is "ja", so a default value here shows that no setting leaked in
        // before the failure.
        EXPECT_EQ(target->container->appSettingProvider.value().locale, AppSettingProps {}.locale);
    }
    // The outside names climb to different depths, so the places above the target home are looked
    // at one level and two levels up.
    EXPECT_FALSE(QFileInfo::exists(QDir(target->home()).filePath(u"../slip-outside"_s)));
    EXPECT_FALSE(QFileInfo::exists(QDir(target->home()).filePath(u"../../slip-outside"_s)));
    EXPECT_FALSE(QFileInfo::exists(u"/tmp/vantorel-absolute-entry"_s));
    expectNoLeftovers();
}

// The range follows the size of the list, so a new case is picked up without a change here.
INSTANTIATE_TEST_SUITE_P(
    Archives, HostileArchiveTest, ::testing::Range(0, int(hostileCases().size())), [](const auto& info) {
        QString name = QString::fromLatin1(hostileCases().at(size_t(info.param)).name);
        // Dots are replaced as well, since "no config.json" would not be a valid test name.
        name.replace(u' ', u'_').replace(u'.', u'_');
        return name.toStdString();
    });

TEST_F(BackupRestoreTest, FailureBeforeTheCommitChangesNoRowFileOrSetting)
{
    seedSource();
    const BackupArchive archive = backup();
    // Gives the target a row and a file with the same id as one in the archive, so that a partial
    // restore would show in either.
    target->addProfile(kWork, u"old work"_s, "old");
    target->settle();
    const QList<Profile> rowsBefore = target->profileRows();

    // A part of the wrong kind in config.json.
    std::vector<ZipEntry> entries;
    for (const QString& name : zipNames(archive.path))
        entries.push_back({ name, *zipEntry(archive.path, name) });
    // Entry 1 is config.json, because the archive starts with the database followed by the
    // settings.
    Json config = json::parse(entries.at(1).bytes);
    // The archive stays valid JSON and keeps its database, so the failure comes from reading this
    // one part and must still stop the rows from being written.
    config["appSettingProps"] = 5;
    entries.at(1).bytes = json::dumpUtf8(config);
    writeZip(target->paths.getBackupFilePath(), entries);
    EXPECT_FALSE(failingRestore().isEmpty());
    EXPECT_EQ(target->profileRows(), rowsBefore);
    EXPECT_EQ(target->profileText(kWork), "old");
    expectNoLeftovers();

    // A batch that fails in the database (a statement the database refuses).
    awaitFuture(target->database->database().run([](db::Connection& connection) {
        // The seeded rules bring link rows, so the trigger fires during the batch. Profiles and
        // scripts belong to the same restore, and an abort at the links must undo them too.
        connection.execute(u"CREATE TRIGGER refuse BEFORE INSERT ON profile_rule_mapping "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    }));
    // The first failed restore removed the archive it was given, so the unchanged one is handed
    // over for the second.
    handToTarget(archive.path);
    EXPECT_TRUE(failingRestore().contains(u"refused"_s));
    EXPECT_EQ(target->profileRows(), rowsBefore);
    // The target had no scripts, so an empty table shows that nothing of the batch remained.
    EXPECT_TRUE(target->scriptRows().isEmpty());
    // The files must not run ahead of the database: the old text is still in place, and the script
    // file was not written.
    EXPECT_EQ(target->profileText(kWork), "old");
    EXPECT_FALSE(QFileInfo::exists(target->homeFile(u"scripts/201.js"_s)));
    EXPECT_EQ(target->container->appSettingProvider.value().locale, AppSettingProps {}.locale);
    expectNoLeftovers();
}

TEST_F(BackupRestoreTest, WithoutTheZipLibraryABackupOrRestoreFailsAfterOneWarningAndWritesNothing)
{
    seedSource();
    const BackupArchive archive = backup();
    const ZipArchiveLoad real = loadZipArchive();
    ASSERT_TRUE(real.plugin) << real.error.toStdString();
    // A second load gives the same plug-in object as the first.
    EXPECT_EQ(loadZipArchive().plugin, real.plugin);

    BackupContents contents;
    contents.homeDir = source->paths.getHomeDirPath();
    contents.profileIds = { kWork };
    const QString written = path(u"out/backup.zip"_s);
    const QString restoreDir = path(u"restore"_s);
    const UnloadablePlugins unloadable;
    QtWarnings warnings;
    for (const QString& file : unloadable.files()) {
        SCOPED_TRACE(file.toStdString());
        // Starts each file with an empty list, so the count below belongs to this file alone.
        warnings.lines.clear();
        const ZipArchiveLoad load = loadZipArchive(file);
        EXPECT_FALSE(load.plugin);
        ASSERT_NE(load.error, QString());
        const QString expected = u"the zip archive library cannot be loaded: "_s + load.error;
        // With the load above, the library is asked for five times per file: once directly, and
        // once for writing and once for reading in each of two rounds. One warning in total shows
        // that a failure is reported the first time and not repeated.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                // The archive's path fills the place of the database copy. The expected failure is
                // that of the library, so what this file contains does not matter.
                writeBackupArchive(
                    contents, archive.path, written, path(u"scratch"_s), BackupTexts::current(), loadZipArchive(file));
                ADD_FAILURE() << "the backup was written";
            } catch (const FileError& error) {
                EXPECT_EQ(QString::fromUtf8(error.what()), expected);
            }
            try {
                readBackupArchive(archive.path, restoreDir, target->paths.getHomeDirPath(), "key",
                    BackupTexts::current(), {}, loadZipArchive(file));
                ADD_FAILURE() << "the backup was read";
            } catch (const FileError& error) {
                EXPECT_EQ(QString::fromUtf8(error.what()), expected);
            }
        }
        // Neither the output, the scratch folder nor the restore folder exists, so the library is
        // checked before anything is created.
        EXPECT_FALSE(QFileInfo::exists(written));
        EXPECT_FALSE(QFileInfo::exists(path(u"scratch"_s)));
        EXPECT_FALSE(QFileInfo::exists(restoreDir));
        ASSERT_EQ(warnings.lines.size(), 1);
        EXPECT_TRUE(warnings.lines[0].contains(file));
        EXPECT_TRUE(warnings.lines[0].contains(load.error));
    }
    // The list was last cleared for the final file, so this line is about that one: the last file
    // must be refused for not being this plug-in.
    EXPECT_TRUE(warnings.lines[0].contains(u"not the zip archive plug-in"_s));
}

TEST_F(BackupRestoreTest, LeftoverRestoreFolderIsEmptiedFirst)
{
    seedSource();
    // The planted file lies where the entry for profile 101 would be unpacked, and the archive
    // below lacks that entry. If the folder were not emptied, the restore would take the planted
    // text for that profile's file.
    writeTextFile(QDir(target->paths.getRestoreDirPath()).filePath(u"unpacked/profiles/101.yaml"_s), u"planted"_s);
    std::vector<ZipEntry> entries;
    const BackupArchive archive = backup();
    for (const QString& name : zipNames(archive.path)) {
        if (name != u"profiles/101.yaml"_s)
            entries.push_back({ name, *zipEntry(archive.path, name) });
    }
    writeZip(target->paths.getBackupFilePath(), entries);
    restore();
    EXPECT_FALSE(QFileInfo::exists(target->homeFile(u"profiles/101.yaml"_s)));
    expectNoLeftovers();
}

TEST_F(BackupRestoreTest, CopyTakenDuringWritesPassesTheIntegrityCheck)
{
    seedSource();
    // Writes keep arriving on the database's connection while the copy is taken.
    std::vector<QFuture<qint64>> writes;
    // The 400 writes are started and not awaited, so many are still queued when the backup begins.
    // Ids from 10,000 to 10,399 stay clear of the seeded ones.
    for (int i = 0; i < 400; ++i) {
        Profile p;
        p.id = 10'000 + i;
        p.label = QString::number(i);
        writes.push_back(source->database->profilesDao().upsertProfile(p));
    }
    const BackupArchive archive = backup();
    // Awaited after the backup so that each write has finished before the home closes its
    // database.
    for (auto& w : writes)
        awaitFuture(w);
    const QString copy = path(u"copy.sqlite"_s);
    QFile out(copy);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(*zipEntry(archive.path, u"database.sqlite"_s));
    // Closing flushes the bytes to disk, which SQLite needs before it opens the file by its path.
    out.close();

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(copy).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
    // An intact file gives a single row with the text "ok"; otherwise the rows describe what is
    // damaged.
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "ok");
    // Finalizing frees the text returned for the column, so it comes after the comparison, and the
    // connection is closed last.
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

} // namespace
