/*
 * Covers two pieces of start-up work on the data folder. The brand tests fill preferences, secure
 * store, database and profile folder, run the fingerprint check and look at what is left: a
 * changed fingerprint cleans up, and the new one is stored only once the cleanup has succeeded.
 * The geo data tests copy the bundled files into a home folder and check that files already there
 * are kept and that a failed write raises an exception. Both read the debug log only after waiting
 * for its pending writes.
 */
#include "TempHome.h"
#include "AwaitTask.h"
#include "account/AccountSession.h"
#include "app/BrandFingerprint.h"
#include "app/GeoDataFiles.h"
#include "common/DebugLogFile.h"
#include "core/DataDirWriteException.h"
#include "store/Preferences.h"
#include "store/SecureStore.h"
#include "store/StoredConfigLoader.h"
#include "store/db/AppDatabase.h"

#include <QCoroFuture>
#include <QFuture>

#include <QDir>
#include <QFile>

#include <memory>

using namespace vantorel;

namespace {

class BrandFingerprintTest : public test::TempHome {
protected:
    // The base class goes first because path() depends on it, and the data folder is created
    // before the preferences and the database are opened in it.
    void SetUp() override
    {
        TempHome::SetUp();
        QDir().mkpath(dataDir());
        m_log = std::make_unique<DebugLogFile>([p = path(QStringLiteral("debug.log"))] { return p; });
        m_prefs = std::make_unique<Preferences>(QDir(dataDir()).filePath(QStringLiteral("preferences.json")));
        m_db = std::make_unique<db::AppDatabase>(db::AppDatabase::databaseFilePath(dataDir()));
    }
    // Reverse of SetUp: the database, preferences and log are closed before the base class tears
    // down the folder that holds their files.
    void TearDown() override
    {
        m_db.reset();
        m_prefs.reset();
        m_log.reset();
        TempHome::TearDown();
    }
    QString dataDir() const { return path(QStringLiteral("data")); }
    QString profilesDir() const { return QDir(dataDir()).filePath(QStringLiteral("profiles")); }
    // The inputs are plain pointers to objects the fixture owns. Waiting here keeps them valid for
    // as long as the check runs.
    void check(const QString& fingerprint)
    {
        BrandFingerprint::Inputs inputs{m_prefs.get(), &m_secure, m_db.get(), profilesDir(), m_log.get()};
        test::waitForTask(BrandFingerprint::checkBrandFingerprint(inputs, fingerprint));
    }
    // Blocks on the future without running an event loop, unlike waitForTask.
    qint64 profileRows()
    {
        QFuture<QList<Profile>> rows = m_db->profilesDao().selectProfilesOrdered().get();
        rows.waitForFinished();
        return rows.result().size();
    }
    // Fills every place the cleanup touches, plus the config and version settings that it must
    // leave alone.
    void seedOldBrandData()
    {
        for (const QString& key : BrandFingerprint::apiCacheKeys())
            m_prefs->setString(key, QStringLiteral("cached"));
        // Long enough that the preferences keep it in a file of its own in valuesFolder(), so the
        // test can check that the file disappears along with the key.
        m_prefs->setString(AccountSession::subscriptionKey(), QString(100000, QLatin1Char('s')));
        // The token is stored twice, here in the preferences and below in the secure store; both
        // copies have to go.
        m_prefs->setString(prefkeys::authToken(), QStringLiteral("old-token"));
        m_prefs->setString(prefkeys::legacyCoreConfig(), QStringLiteral("{}"));
        m_prefs->setString(prefkeys::config(), QStringLiteral("{}"));
        m_prefs->setInt(prefkeys::version(), 1);
        test::waitForTask(m_secure.write(securekeys::authToken(), QStringLiteral("old-token")));
        Profile profile;
        profile.id = 1;
        profile.label = QStringLiteral("old");
        QFuture<qint64> upsert = m_db->profilesDao().upsertProfile(profile);
        upsert.waitForFinished();
        // A failed ASSERT returns from this helper only, not from the test that called it.
        ASSERT_EQ(profileRows(), 1);
        QDir().mkpath(profilesDir());
        // The file belongs to the profile row with id 1, so the cleanup has both a row and a file
        // to remove.
        QFile file(QDir(profilesDir()).filePath(QStringLiteral("1.yaml")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }

    std::unique_ptr<DebugLogFile> m_log;
    std::unique_ptr<Preferences> m_prefs;
    std::unique_ptr<db::AppDatabase> m_db;
    // Keeps its values in memory and can be told to fail. Each test gets a new fixture and so
    // starts with an empty store.
    MemorySecureStore m_secure;
};

// SHA-256 gives 256 bits, at 4 bits per hex digit 64 characters. Beyond the length, the test
// checks that another product name changes the value and that current() gives the same one on each
// call.
TEST(BrandFingerprintValue, IsTheDigestOfProductAndConstant)
{
    // printf 'Vantorel:0123456789abcdef' | sha256sum
    EXPECT_EQ(BrandFingerprint::compute(QStringLiteral("Vantorel"), QStringLiteral("0123456789abcdef")).size(), 64);
    EXPECT_NE(BrandFingerprint::compute(QStringLiteral("Vantorel"), QStringLiteral("0123456789abcdef")),
        BrandFingerprint::compute(QStringLiteral("Other"), QStringLiteral("0123456789abcdef")));
    EXPECT_EQ(BrandFingerprint::current(), BrandFingerprint::current());
}

TEST_F(BrandFingerprintTest, FreshFolderStoresTheFingerprintAndKeepsItsData)
{
    // No fingerprint is stored yet. That counts as a first run, not as a switch, so data already
    // present must survive.
    m_prefs->setString(prefkeys::authToken(), QStringLiteral("t"));
    check(QStringLiteral("aaaa"));
    EXPECT_EQ(m_prefs->getString(prefkeys::brandFingerprint()), QStringLiteral("aaaa"));
    EXPECT_EQ(m_prefs->getString(prefkeys::authToken()), QStringLiteral("t"));
    check(QStringLiteral("aaaa"));
    EXPECT_EQ(m_prefs->getString(prefkeys::authToken()), QStringLiteral("t")) << "the same build never cleans";
}

TEST_F(BrandFingerprintTest, BrandSwitchRemovesAccountDataAndProfilesButKeepsSettings)
{
    seedOldBrandData();
    // The stored "old" differs from the "new" passed to the check, and this difference is what
    // starts the cleanup.
    m_prefs->setString(prefkeys::brandFingerprint(), QStringLiteral("old"));
    check(QStringLiteral("new"));
    for (const QString& key : BrandFingerprint::apiCacheKeys())
        EXPECT_FALSE(m_prefs->contains(key)) << qPrintable(key);
    EXPECT_FALSE(m_prefs->contains(AccountSession::subscriptionKey()));
    EXPECT_TRUE(QDir(m_prefs->valuesFolder()).isEmpty()) << "the subscription's file went with it";
    EXPECT_FALSE(m_prefs->contains(prefkeys::authToken()));
    EXPECT_FALSE(m_secure.values().contains(securekeys::authToken()));
    EXPECT_FALSE(m_prefs->contains(prefkeys::legacyCoreConfig()));
    EXPECT_TRUE(m_prefs->contains(prefkeys::config()));
    EXPECT_EQ(m_prefs->getInt(prefkeys::version()), 1);
    // The folder itself is removed, not just emptied.
    EXPECT_FALSE(QDir(profilesDir()).exists());
    EXPECT_EQ(profileRows(), 0);
    EXPECT_EQ(m_prefs->getString(prefkeys::brandFingerprint()), QStringLiteral("new"));
}

TEST_F(BrandFingerprintTest, FailedTokenRemovalKeepsTheOldFingerprintForAnotherRun)
{
    seedOldBrandData();
    m_prefs->setString(prefkeys::brandFingerprint(), QStringLiteral("old"));
    // From here the secure store refuses to remove the token, while preferences, database and
    // files still work.
    m_secure.setFailing(true);
    check(QStringLiteral("new"));
    // Keeping the old value makes the next start see a difference again and repeat the cleanup.
    // Storing "new" now would leave the token behind for good.
    EXPECT_EQ(m_prefs->getString(prefkeys::brandFingerprint()), QStringLiteral("old"));
    EXPECT_FALSE(m_prefs->contains(prefkeys::legacyCoreConfig())) << "later steps still ran";
    EXPECT_FALSE(QDir(profilesDir()).exists());
    // The log is written in the background, so reading the file without this wait could miss the
    // line.
    m_log->waitForWrites();
    QFile log(path(QStringLiteral("debug.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("[E-INIT-02] brand switch cleanup \"token\" failed"));

    // The second run finds the profile folder and most keys already gone. The steps have to accept
    // that, or the new fingerprint would never be stored.
    m_secure.setFailing(false);
    check(QStringLiteral("new"));
    EXPECT_EQ(m_prefs->getString(prefkeys::brandFingerprint()), QStringLiteral("new"));
}

class GeoDataFilesTest : public test::TempHome {
protected:
    void SetUp() override
    {
        TempHome::SetUp();
        m_log = std::make_unique<DebugLogFile>([p = path(QStringLiteral("debug.log"))] { return p; });
    }
    void TearDown() override
    {
        m_log.reset();
        TempHome::TearDown();
    }
    void write(const QString& home)
    {
        test::waitForTask(GeoDataFiles::writeGeoDataFiles(home, {}, GeoDataFiles::defaultAssetDir(), m_log.get()));
    }
    // Returns an empty array when the file cannot be opened, so a missing file and an empty one
    // look alike to the caller.
    static QByteArray read(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    std::unique_ptr<DebugLogFile> m_log;
};

TEST_F(GeoDataFilesTest, MissingFilesAreCopiedAndExistingOnesKept)
{
    // None of the parent folders exist, so the copy has to create the whole path.
    const QString home = path(QStringLiteral("a/b/home"));
    write(home);
    // The expected bytes come from the resources built into the program.
    for (const QString& name : GeoDataFiles::fileNames())
        EXPECT_EQ(read(QDir(home).filePath(name)), read(QStringLiteral(":/assets/data/") + name)) << qPrintable(name);

    // One file is deleted and another overwritten before the second run. The first must come back
    // and the second must keep its new content, so what counts is whether a file exists, not
    // whether it matches the bundled one.
    QFile::remove(QDir(home).filePath(QStringLiteral("GEOSITE.dat")));
    QFile kept(QDir(home).filePath(QStringLiteral("ASN.mmdb")));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly | QIODevice::Truncate));
    kept.write("user's own");
    kept.close();
    write(home);
    EXPECT_EQ(read(QDir(home).filePath(QStringLiteral("GEOSITE.dat"))), read(QStringLiteral(":/assets/data/GEOSITE.dat")));
    EXPECT_EQ(read(QDir(home).filePath(QStringLiteral("ASN.mmdb"))), QByteArray("user's own"));
}

TEST_F(GeoDataFilesTest, UnwritableHomeRaisesDataDirWriteException)
{
    // A file where a folder is needed: no one can write there, not even root.
    QFile blocker(path(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString home = path(QStringLiteral("blocker/home"));
    // Without the flag, a write that raised nothing would pass, since the check in the catch block
    // would simply not run.
    bool raised = false;
    try {
        write(home);
    } catch (const DataDirWriteException& error) {
        raised = true;
        // The exception names the home folder, not the single file that could not be written.
        EXPECT_EQ(error.path(), home);
    }
    EXPECT_TRUE(raised);
    m_log->waitForWrites();
    EXPECT_TRUE(read(path(QStringLiteral("debug.log"))).contains("[E-INIT-01] geo data write failed dir="));
}

} // namespace
