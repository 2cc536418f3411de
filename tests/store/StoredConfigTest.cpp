/*
 * Runs StoredConfigLoader against a real preferences file in a temporary home and an in-memory
 * secure store, and checks what a start-up loads, migrates, saves or refuses. A typical test puts
 * raw values into the preferences and calls load(), which passes the stored config on together
 * with a recording migration and a replaceable converter. The recorded migrations tell whether
 * start-up took the direct path or the migrating one; the file's bytes and the secure store's
 * values tell where the secrets ended up. A restart is played by building new Preferences and a
 * new loader on the same file while the secure store object lives on.
 */
#include "TempHome.h"
#include "support/StoreTestSupport.h"

#include "store/Preferences.h"
#include "store/SecureStore.h"
#include "store/StoredConfigLoader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace vantorel;
using vantorel::test::fileBytes;
using vantorel::test::waitForTask;

namespace {

// A version-0 store as an older release left it: the old key names, the core
// patch under "clash_config" with the old default port, a WebDAV password in
// the clear and the token in the preferences.
const char* kVersion0Config = R"({
  "currentProfileId": 7,
  "proxiesStyle": {"type": "list"},
  "appSetting": {"recoveryStrategy": "override"},
  "dav": {"uri": "https://dav.example.test", "user": "ann", "password": "s3cret-dav", "fileName": "b.zip"}
})";
// The port is the integer 7890, so the version-0 test also sees it become 26800; allow-lan shows
// that the other values of the patch come through unchanged.
const char* kVersion0CoreConfig = R"({"mixed-port": 7890, "allow-lan": true})";

class StoredConfigTest : public vantorel::test::TempHome {
protected:
    void SetUp() override
    {
        // The base class goes first: prefsFile() and home() below depend on the folder it sets up.
        TempHome::SetUp();
        m_prefs = std::make_unique<Preferences>(prefsFile());
        m_loader = std::make_unique<StoredConfigLoader>(*m_prefs, m_secure, home());
    }
    QString prefsFile() const { return path(QStringLiteral("preferences.json")); }

    // The start-up's migration without a database: records what it was given.
    ApplyMigration recordingMigration()
    {
        // A coroutine lambda reads its captures from the closure object, not from the coroutine's
        // frame, so the closure must live until the task is done. Callers wait inside the same
        // expression that creates it. The data is taken by value and so stays valid across the
        // co_await.
        return [this](MigrationData data) -> QCoro::Task<Config> {
            m_migrations.append(data);
            std::optional<Json> map;
            // Without a map the optional stays empty and the default configuration results, which
            // is the path of a first start.
            if (data.configMap)
                map = toJson(*data.configMap);
            const Config config = configFromJsonOrDefault(map);
            // Saved through the loader under test, so a DAV password in the migrated map is split
            // off into the secure store here as well.
            co_await m_loader->saveConfigPreference(config);
            co_return config;
        };
    }
    // Runs one whole start-up and blocks until it ends. Reading the preference happens inside the
    // same call, so a test expecting an exception catches it from either step. The converter is
    // whatever the test assigned beforehand.
    Config load() { return waitForTask(m_loader->loadStoredConfig(m_loader->readConfigPreference(), recordingMigration(), m_converter)); }
    // The text as it stands in the preferences, without the port change or the password that
    // loading adds. The key must exist, since the optional is dereferenced unchecked.
    Json storedConfig() const { return json::parse(*m_prefs->getString(QStringLiteral("config"))); }

    // Members are destroyed in reverse order, so the loader goes before the preferences and the
    // secure store it was built from.
    MemorySecureStore m_secure;
    std::unique_ptr<Preferences> m_prefs;
    std::unique_ptr<StoredConfigLoader> m_loader;
    // One entry per migration run, added up over several load() calls; empty means that start-up
    // took the direct path.
    QList<MigrationData> m_migrations;
    LegacyDataConverter m_converter;
};

// Starts from the complete default configuration, so the port is the only difference, and the
// qint64 keeps it a JSON integer.
Json withMixedPort(qint64 port)
{
    Json config = Config().toJson();
    config["patchClashConfig"]["mixed-port"] = port;
    return config;
}

} // namespace

// With neither a config nor a version stored, the migration still runs once, with empty data, and
// both the default configuration and version 1 are in the preferences afterwards.
TEST_F(StoredConfigTest, FirstStartSavesTheDefaultConfigAndTheVersion)
{
    const Config config = load();
    EXPECT_EQ(config, Config());
    ASSERT_EQ(m_migrations.size(), 1);
    EXPECT_EQ(m_migrations[0], MigrationData());
    EXPECT_EQ(m_prefs->getInt(QStringLiteral("version")), 1);
    EXPECT_EQ(Config::fromJson(storedConfig()), Config());
}

TEST_F(StoredConfigTest, CurrentVersionLoadsWithoutWriting)
{
    Config stored;
    stored.overrideDns = true;
    m_prefs->setString(QStringLiteral("config"), json::dump(stored.toJson()));
    m_prefs->setInt(QStringLiteral("version"), 1);
    // Raw bytes are compared, so even a changed key order or layout would count as a write.
    const QByteArray before = fileBytes(prefsFile());
    EXPECT_EQ(load(), stored);
    EXPECT_TRUE(m_migrations.isEmpty());
    EXPECT_EQ(fileBytes(prefsFile()), before);
}

TEST_F(StoredConfigTest, LegacyMixedPortOnlyForTheInteger7890)
{
    struct Case {
        // Kept as Json so that it can be compared directly with the value in the stored text.
        Json port;
        qint64 loaded;
    };
    const QList<Case> cases = {{7890, 26800}, {7891, 7891}};
    for (const Case& c : cases) {
        m_prefs->setString(QStringLiteral("config"), json::dump(withMixedPort(c.port.get<qint64>())));
        m_prefs->setInt(QStringLiteral("version"), 1);
        // The replacement is made in memory only: a stored 7890 loads as 26800 while the text
        // still says 7890, and 7891 comes through as it is.
        EXPECT_EQ(load().patchClashConfig.mixedPort, c.loaded);
        EXPECT_EQ(storedConfig()["patchClashConfig"]["mixed-port"], c.port) << "the stored text waits for the next save";
    }
    std::optional<Json> text = withMixedPort(0);
    (*text)["patchClashConfig"]["mixed-port"] = "7890";
    // False means nothing was replaced. The string "7890" is not the integer, and an absent
    // configuration is accepted and left alone.
    EXPECT_FALSE(StoredConfigLoader::migrateLegacyMixedPort(text));
    std::optional<Json> none;
    EXPECT_FALSE(StoredConfigLoader::migrateLegacyMixedPort(none));
}

// Text that does not parse at all falls back to the default, unlike valid JSON with a value of the
// wrong type, which the next test shows stopping start-up.
TEST_F(StoredConfigTest, ConfigThatIsNotJsonGivesTheDefaultAtVersion1)
{
    m_prefs->setString(QStringLiteral("config"), QStringLiteral("not json {"));
    m_prefs->setInt(QStringLiteral("version"), 1);
    EXPECT_EQ(load(), Config());
    EXPECT_TRUE(m_migrations.isEmpty());
}

TEST_F(StoredConfigTest, UnreadableCurrentConfigStopsStartUp)
{
    Json config = Config().toJson();
    // Still valid JSON, but a string where a boolean belongs, so parsing succeeds and building the
    // Config fails.
    config["overrideDns"] = "yes";
    m_prefs->setString(QStringLiteral("config"), json::dump(config));
    m_prefs->setInt(QStringLiteral("version"), 1);
    // Caught by hand because the message is checked too. FAIL() leaves the test, so the last check
    // is reached only after the expected error.
    try {
        load();
        FAIL() << "no error";
    } catch (const DamagedDataError& error) {
        EXPECT_STREQ(error.what(), "Local data is damaged. A reset is required to fix this issue.");
    }
    EXPECT_TRUE(m_migrations.isEmpty());
}

TEST_F(StoredConfigTest, VersionThatIsNoIntegerStopsStartUp)
{
    // The digits are right but the type is not: a string is refused, not converted. No config is
    // stored, so the error can only come from the version.
    m_prefs->setString(QStringLiteral("version"), QStringLiteral("1"));
    EXPECT_THROW(load(), DamagedDataError);
}

TEST_F(StoredConfigTest, UnreadableConfigWithOldProxiesStyleIsMigrated)
{
    Json config = Config().toJson();
    config["overrideDns"] = "yes";
    // The one difference from the damaged configuration that stops start-up: with this old key
    // present, the map goes to the converter even though the version is already 1.
    config["proxiesStyle"] = {{"type", "list"}};
    m_prefs->setString(QStringLiteral("config"), json::dump(config));
    m_prefs->setInt(QStringLiteral("version"), 1);
    // Repairs the map the way a conversion must for it to load: overrideDns becomes a real boolean
    // and the old key is removed. The map comes by value, so editing it leaves the loader's copy
    // alone.
    m_converter = [](OrderedMap<QString, AnyValue> map, QString, QString) {
        map.insert(QStringLiteral("overrideDns"), AnyValue(Json(true)));
        map.remove(QStringLiteral("proxiesStyle"));
        return MigrationData{map, {}, {}, {}, {}};
    };
    EXPECT_TRUE(load().overrideDns);
    EXPECT_EQ(m_migrations.size(), 1);
    EXPECT_EQ(m_prefs->getInt(QStringLiteral("version")), 1);
}

// No version is stored, which counts as version 0. The old config, the separate core patch and the
// token each go their own way: the patch is merged into the map before the converter sees it, the
// password leaves during the save, and the token leaves when it is first read.
TEST_F(StoredConfigTest, Version0FixtureIsMigratedOnceWithItsSecretsMoved)
{
    m_prefs->setString(QStringLiteral("config"), QString::fromUtf8(kVersion0Config));
    m_prefs->setString(QStringLiteral("clash_config"), QString::fromUtf8(kVersion0CoreConfig));
    m_prefs->setString(QStringLiteral("auth_token"), QStringLiteral("tok-123"));
    QString convertedFrom;
    Json convertedMap;
    // Stands in for the profiles subsystem's conversion of the old key names.
    m_converter = [&](OrderedMap<QString, AnyValue> map, QString source, QString target) {
        convertedFrom = source + QLatin1Char('|') + target;
        // Copied before the renaming, so the later checks see exactly what the loader handed over.
        convertedMap = toJson(map);
        OrderedMap<QString, AnyValue> renamed = map;
        // The password is still in the clear inside the renamed entry; the save in the recording
        // migration is what keeps it out of the file.
        renamed.insert(QStringLiteral("davProps"), map.value(QStringLiteral("dav")));
        renamed.remove(QStringLiteral("dav"));
        renamed.remove(QStringLiteral("proxiesStyle"));
        renamed.remove(QStringLiteral("appSetting"));
        Rule rule;
        rule.id = 5;
        rule.value = QStringLiteral("DOMAIN,example.test,DIRECT");
        return MigrationData{renamed, {rule}, {}, {}, {}};
    };

    EXPECT_EQ(waitForTask(m_loader->readAuthToken()), QStringLiteral("tok-123"));
    const Config config = load();

    // Source and target folder are both the home folder.
    EXPECT_EQ(convertedFrom, home() + QLatin1Char('|') + home());
    EXPECT_EQ(convertedMap["patchClashConfig"]["mixed-port"], 26800) << "the legacy patch replaced the map's";
    EXPECT_EQ(convertedMap["patchClashConfig"]["allow-lan"], true);
    ASSERT_EQ(m_migrations.size(), 1);
    EXPECT_EQ(m_migrations[0].rules.size(), 1);
    EXPECT_EQ(config.currentProfileId, 7);
    EXPECT_EQ(config.patchClashConfig.mixedPort, 26800);
    EXPECT_TRUE(config.patchClashConfig.allowLan);
    ASSERT_TRUE(config.davProps);
    // The loaded configuration keeps the password in memory although the file no longer holds it.
    EXPECT_EQ(config.davProps->password, QStringLiteral("s3cret-dav"));

    EXPECT_FALSE(m_prefs->contains(QStringLiteral("clash_config")));
    EXPECT_FALSE(m_prefs->contains(QStringLiteral("auth_token")));
    EXPECT_EQ(m_prefs->getInt(QStringLiteral("version")), 1);
    EXPECT_EQ(m_secure.values().value(QStringLiteral("auth_token")), QStringLiteral("tok-123"));
    EXPECT_EQ(m_secure.values().value(securekeys::davPassword()), QStringLiteral("s3cret-dav"));
    // Searched as raw bytes, so a secret left under any key name would be found.
    const QByteArray file = fileBytes(prefsFile());
    EXPECT_FALSE(file.contains("s3cret-dav")) << file.constData();
    EXPECT_FALSE(file.contains("tok-123"));

    // The next start takes the direct path and finds the secrets in the secure store.
    Preferences reopened(prefsFile());
    StoredConfigLoader next(reopened, m_secure, home());
    m_migrations.clear();
    // No converter is passed, as a configuration at version 1 that reads well does not need one.
    const Config again = waitForTask(next.loadStoredConfig(next.readConfigPreference(), recordingMigration()));
    EXPECT_TRUE(m_migrations.isEmpty());
    // Equality covers the password too, so it must have been filled in from the secure store.
    EXPECT_EQ(again, config);
    EXPECT_EQ(waitForTask(next.readAuthToken()), QStringLiteral("tok-123"));
}

// A version other than 0 or 1 goes through the migration, but with the map unconverted, the lists
// empty and the old core patch left where it is. Version 2 therefore ends as version 1.
TEST_F(StoredConfigTest, OtherVersionsHandTheMapOnWithEmptyLists)
{
    Config stored;
    stored.overrideDns = true;
    m_prefs->setString(QStringLiteral("config"), json::dump(stored.toJson()));
    m_prefs->setString(QStringLiteral("clash_config"), QString::fromUtf8(kVersion0CoreConfig));
    m_prefs->setInt(QStringLiteral("version"), 2);
    bool converted = false;
    // Installed only to notice a call; it would return the map unchanged.
    m_converter = [&](OrderedMap<QString, AnyValue> map, QString, QString) {
        converted = true;
        return MigrationData{map, {}, {}, {}, {}};
    };
    EXPECT_TRUE(load().overrideDns);
    EXPECT_FALSE(converted) << "only version 0 converts";
    EXPECT_TRUE(m_prefs->contains(QStringLiteral("clash_config")));
    ASSERT_EQ(m_migrations.size(), 1);
    EXPECT_TRUE(m_migrations[0].rules.isEmpty());
    EXPECT_EQ(m_prefs->getInt(QStringLiteral("version")), 1);
}

TEST_F(StoredConfigTest, SecretsNeverReachThePreferencesFile)
{
    Config config;
    config.davProps = DAVProps{QStringLiteral("https://dav.example.test"), QStringLiteral("ann"),
        QStringLiteral("pw-in-memory"), QStringLiteral("backup.zip")};
    EXPECT_TRUE(waitForTask(m_loader->saveConfigPreference(config)));
    EXPECT_FALSE(fileBytes(prefsFile()).contains("pw-in-memory"));
    EXPECT_EQ(m_secure.values().value(securekeys::davPassword()), QStringLiteral("pw-in-memory"));

    // Read back: the password comes from the secure store.
    const Config loaded = waitForTask(m_loader->fillDavPassword(Config::fromJson(storedConfig())));
    // The stored text holds no password, so this equality depends on fillDavPassword.
    EXPECT_EQ(loaded, config);

    // A failing secure store is not replaced by the file: the password is not stored.
    m_secure.setFailing(true);
    // A value different from the first one, so the check below cannot be met by the earlier save.
    config.davProps->password = QStringLiteral("second-pw");
    // The save reports success although the secure store refused the password: the result covers
    // the preferences.
    EXPECT_TRUE(waitForTask(m_loader->saveConfigPreference(config)));
    EXPECT_FALSE(fileBytes(prefsFile()).contains("second-pw"));
}

// A locked keychain or a refused prompt at start-up: the password is unknown,
// and saves of other settings must not write the empty one over it.
TEST_F(StoredConfigTest, AFailedSecureStoreReadNeverOverwritesThePassword)
{
    Config stored;
    // The file holds an empty password, as the real one is kept in the secure store.
    stored.davProps = DAVProps{QStringLiteral("https://dav.example.test"), QStringLiteral("ann"), QString(),
        QStringLiteral("backup.zip")};
    m_prefs->setString(QStringLiteral("config"), json::dump(stored.toJson()));
    m_prefs->setInt(QStringLiteral("version"), 1);
    waitForTask(m_secure.write(securekeys::davPassword(), QStringLiteral("pw-kept")));

    m_secure.setFailing(true);
    Config config = load();
    ASSERT_TRUE(config.davProps);
    EXPECT_EQ(config.davProps->password, QString());
    // The store works again before the save, so a write would succeed. What protects the kept
    // password is that the loader remembers its failed read.
    m_secure.setFailing(false);

    config.overrideDns = true;
    EXPECT_TRUE(waitForTask(m_loader->saveConfigPreference(config)));
    EXPECT_EQ(m_secure.values().value(securekeys::davPassword()), QStringLiteral("pw-kept"));
    EXPECT_TRUE(storedConfig()["overrideDns"].get<bool>());

    // Typed by the user: written.
    config.davProps->password = QStringLiteral("pw-typed");
    // A password that is not empty cannot be the placeholder of the failed read, so it replaces
    // the stored one.
    EXPECT_TRUE(waitForTask(m_loader->saveConfigPreference(config)));
    EXPECT_EQ(m_secure.values().value(securekeys::davPassword()), QStringLiteral("pw-typed"));

    // Read fine at the next start, then cleared by the user: the store follows.
    Preferences reopened(prefsFile());
    StoredConfigLoader next(reopened, m_secure, home());
    Config again = waitForTask(next.loadStoredConfig(next.readConfigPreference(), recordingMigration()));
    ASSERT_TRUE(again.davProps);
    EXPECT_EQ(again.davProps->password, QStringLiteral("pw-typed"));
    // The same empty value as after the failed read, but this loader has read the password
    // successfully, so it counts as cleared on purpose.
    again.davProps->password.clear();
    EXPECT_TRUE(waitForTask(next.saveConfigPreference(again)));
    EXPECT_EQ(m_secure.values().value(securekeys::davPassword()), QString());
}

// The token is removed from the preferences only once the secure store has accepted it. Traced
// through: a failing store returns it from the preferences and leaves it there; a working one
// returns it and moves it; the next read finds it in the secure store; when that fails again, no
// copy is left to fall back on.
TEST_F(StoredConfigTest, TokenStaysInThePreferencesUntilTheSecureStoreTakesIt)
{
    m_prefs->setString(QStringLiteral("auth_token"), QStringLiteral("tok-9"));
    m_secure.setFailing(true);
    EXPECT_EQ(waitForTask(m_loader->readAuthToken()), QStringLiteral("tok-9"));
    EXPECT_TRUE(m_prefs->contains(QStringLiteral("auth_token"))) << "removing it now would sign the user out";
    m_secure.setFailing(false);
    EXPECT_EQ(waitForTask(m_loader->readAuthToken()), QStringLiteral("tok-9"));
    EXPECT_FALSE(m_prefs->contains(QStringLiteral("auth_token")));
    EXPECT_EQ(waitForTask(m_loader->readAuthToken()), QStringLiteral("tok-9"));
    m_secure.setFailing(true);
    EXPECT_EQ(waitForTask(m_loader->readAuthToken()), std::nullopt) << "a failing store counts as holding none";
}

// A configuration long enough for a file of its own (a long bypass list): a
// file that cannot be read stops start-up, where the default configuration would
// be saved over it at the first change.
TEST_F(StoredConfigTest, UnreadableFileOfALongConfigurationStopsStartUp)
{
    Config stored;
    // The host names alone come to about 87,000 characters, enough for Preferences to put the
    // value in a separate file.
    for (int i = 0; i < 4000; ++i)
        stored.networkProps.bypassDomain.append(QStringLiteral("host-%1.example.test").arg(i));
    ASSERT_TRUE(m_prefs->setString(QStringLiteral("config"), json::dump(stored.toJson())));
    m_prefs->setInt(QStringLiteral("version"), 1);
    const QString folder = m_prefs->valuesFolder();
    const QStringList files = QDir(folder).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1) << "the configuration is kept apart";
    const QString side = QDir(folder).filePath(files.first());
    const QByteArray text = fileBytes(side);
    ASSERT_TRUE(QFile::remove(side));
    // A folder under the file's name cannot be read as a file, whatever permissions the test runs
    // with.
    ASSERT_TRUE(QDir().mkpath(side));

    // New objects, so the value is read from disk again and not from memory. The old loader was
    // built from the preferences replaced here and must not be used before the next line replaces
    // it.
    m_prefs = std::make_unique<Preferences>(prefsFile());
    m_loader = std::make_unique<StoredConfigLoader>(*m_prefs, m_secure, home());
    EXPECT_THROW(load(), DamagedDataError);
    EXPECT_TRUE(m_migrations.isEmpty());
    EXPECT_TRUE(QFileInfo(side).isDir()) << "nothing was saved over it";

    ASSERT_TRUE(QDir(side).removeRecursively());
    // With the original bytes back in place the configuration loads complete, so the refused
    // start-up changed nothing that matters to it.
    vantorel::test::writeBytes(side, text);
    m_prefs = std::make_unique<Preferences>(prefsFile());
    m_loader = std::make_unique<StoredConfigLoader>(*m_prefs, m_secure, home());
    EXPECT_EQ(load(), stored);
}

TEST_F(StoredConfigTest, UnreadablePreferencesFileStopsStartUp)
{
    // The fixture's preferences object is dropped before the file is overwritten; its loader was
    // built from that object and is not used again in this test.
    m_prefs.reset();
    vantorel::test::writeBytes(prefsFile(), "garbage");
    Preferences broken(prefsFile());
    StoredConfigLoader loader(broken, m_secure, home());
    EXPECT_THROW(loader.readConfigPreference(), DamagedDataError);
    // Without a config this would look like a first start, whose defaults would be saved over the
    // file, so loading has to refuse by itself even when the reading step was skipped.
    EXPECT_THROW(waitForTask(loader.loadStoredConfig(std::nullopt, recordingMigration())), DamagedDataError);
    EXPECT_EQ(fileBytes(prefsFile()), QByteArray("garbage"));
}
