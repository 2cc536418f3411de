// Data of the older layout: the conversion of its map, the restore of an
// archive of that layout, and the start-up conversion of stored older data.
#include "BackupHomes.h"
#include "TempHome.h"

#include "common/AppPaths.h"
#include "l10n/FileFailureTexts.h"
#include "profiles/LegacyMigration.h"
#include "store/StoredConfigLoader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Parses a fresh map on each call, so a test may change its copy. The entries cover the odd cases:
// a script without content, an id shared by a script and a rule, profile ids with path separators,
// and a profile without an id. The empty scripts list does not hide the scripts under scriptProps.
Json legacyMap()
{
    return json::parse(QByteArray(R"({
        "accessControl": {"mode": "rejectSelected"},
        "isAccessControl": true,
        "vpnProps": {"enable": true},
        "dav": {"uri": "https://dav.test/", "user": "ann", "password": "old-secret"},
        "appSetting": {"locale": "ru", "recoveryStrategy": "override"},
        "proxiesStyle": {"type": "list"},
        "themeProps": {"pureBlack": true},
        "scripts": [],
        "scriptProps": {"scripts": [
            {"id": "s1", "content": "const main = (c) => c;", "label": "first"},
            {"id": "s2", "label": "no content"},
            {"id": "shared", "content": "// shared", "label": "second"}
        ]},
        "rules": [{"id": "g1", "value": "DOMAIN,g.test,DIRECT"}, {"id": "shared", "value": "DOMAIN,s.test,DIRECT"}],
        "profiles": [
            {"id": "p1", "label": "one", "url": "https://sub.test/1", "autoUpdateDuration": 86400000000,
             "overwrite": {"type": "script",
                 "standardOverwrite": {"addedRules": [{"id": "a1", "value": "DOMAIN,a.test,REJECT"}],
                                       "disabledRuleIds": ["g1", "unknown", "a1"]},
                 "scriptOverwrite": {"scriptId": "s1"}}},
            {"id": "../../../outside", "label": "hostile", "url": "", "autoUpdateDuration": 0},
            {"id": "p/3", "label": "slash", "url": "", "autoUpdateDuration": 0},
            {"label": "no id"}
        ],
        "currentProfileId": "p1"
    })"));
}

class LegacyMigrationTest : public TempHome {
protected:
    // Increments before returning, so the first id is 1001. The returned function captures the
    // fixture and shares m_next, so a second counter() in the same test goes on from the last
    // number instead of starting over.
    IdSource counter()
    {
        return [this] { return ++m_next; };
    }
    QString source() const { return path(u"source"_s); }
    QString target() const { return path(u"target"_s); }
    // ASSERT_TRUE returns only from this helper. The test goes on after it, with a failure
    // recorded.
    void writeLegacyProfile(const QString& id, const QByteArray& text)
    {
        QDir().mkpath(QDir(source()).filePath(u"profiles"_s));
        QFile file(QDir(source()).filePath(u"profiles/"_s + id + u".yaml"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    qint64 m_next = 1000;
};

TEST_F(LegacyMigrationTest, ConvertsSettingsIdsRowsAndFiles)
{
    writeLegacyProfile(u"p1"_s, "proxies: [one]\n");
    // A file beside the profiles folder that a hostile id would reach.
    writeTextFile(path(u"outside.yaml"_s), u"secret"_s);
    const MigrationData data
        = migrateLegacyBackup(legacyMap(), source(), target(), l10n::currentFileTexts(), counter());

    // Ids in the order met: s1, shared (script), g1, p1, a1, hostile, p/3.
    ASSERT_EQ(data.scripts.size(), 2);
    // New ids are handed out one by one: s1 gets 1001 and shared gets 1002. The script without
    // content is dropped and uses up no number.
    EXPECT_EQ(data.scripts.at(0).id, 1001);
    EXPECT_EQ(data.scripts.at(0).label, u"first"_s);
    EXPECT_EQ(data.scripts.at(1).id, 1002);
    // 1003 belongs to the rule g1. If the script without content had been given 1002, shared would
    // have become 1003 and this file would exist.
    EXPECT_FALSE(QFileInfo::exists(QDir(target()).filePath(u"scripts/1003.js"_s)));
    QFile script(QDir(target()).filePath(u"scripts/1001.js"_s));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    EXPECT_EQ(script.readAll(), "const main = (c) => c;");

    // The rule sharing a script's legacy id gets the same new id.
    QList<qint64> ruleIds;
    for (const Rule& r : data.rules)
        ruleIds.append(r.id);
    // The two rules of the top-level list come first, then a1, which is taken from the overwrite
    // of p1. 1004 is absent because the profile itself received it before its added rule was met.
    EXPECT_EQ(ruleIds, (QList<qint64> { 1003, 1002, 1005 }));

    // The map lists four profiles; the one without an id is left out.
    ASSERT_EQ(data.profiles.size(), 3);
    const Profile& one = data.profiles.at(0);
    EXPECT_EQ(one.id, 1004);
    EXPECT_EQ(one.overwriteType, OverwriteType::script);
    // The script reference s1 is translated with the same ids as the script rows, so it still
    // points at the first script.
    EXPECT_EQ(one.scriptId, 1001);
    QFile copied(QDir(target()).filePath(u"profiles/1004.yaml"_s));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), "proxies: [one]\n");
    // Ids that would form other paths keep their rows and bring no file.
    EXPECT_EQ(data.profiles.at(1).label, u"hostile"_s);
    EXPECT_EQ(data.profiles.at(2).label, u"slash"_s);
    EXPECT_EQ(QDir(QDir(target()).filePath(u"profiles"_s)).entryList(QDir::Files), QStringList { u"1004.yaml"_s });

    // Links follow the order of the map: the top-level rules without a profile, then the added
    // rules of p1, then its disabled ones. The rule a1 is in both lists of p1 and gets two links,
    // while the id unknown matches nothing and gets none.
    const QList<ProfileRuleLink> expectedLinks {
        { std::nullopt, 1003, std::nullopt, std::nullopt },
        { std::nullopt, 1002, std::nullopt, std::nullopt },
        { 1004, 1005, RuleScene::added, std::nullopt },
        { 1004, 1003, RuleScene::disabled, std::nullopt },
        { 1004, 1005, RuleScene::disabled, std::nullopt },
    };
    EXPECT_EQ(data.links, expectedLinks);

    const Json map = toJson(*data.configMap);
    // The current profile p1 is translated to its new id as well.
    EXPECT_EQ(map["currentProfileId"], 1004);
    // The older recoveryStrategy arrives as restoreStrategy with its value unchanged.
    EXPECT_EQ(map["appSettingProps"]["restoreStrategy"], "override");
    // The older layout kept the switch isAccessControl and the accessControl object side by side
    // at the top. Both end up in one object below vpnProps, the switch as its enable value.
    EXPECT_EQ(map["vpnProps"]["accessControlProps"]["enable"], true);
    EXPECT_EQ(map["vpnProps"]["accessControlProps"]["mode"], "rejectSelected");
    EXPECT_EQ(map["davProps"]["user"], "ann");
    EXPECT_EQ(map["proxiesStyleProps"]["type"], "list");
    EXPECT_EQ(map["themeProps"]["pureBlack"], true);
    // Reading the result with the ordinary Config parser proves that the converted map has the
    // current shape, beyond the single keys checked above.
    const Config config = Config::fromJson(map);
    EXPECT_EQ(config.appSettingProps.locale, u"ru"_s);
    EXPECT_EQ(config.davProps->password, u"old-secret"_s);
}

TEST_F(LegacyMigrationTest, EdgesOfTheOlderMap)
{
    // Each case pairs a small older map with a check that gets the conversion result, so a new
    // edge case needs only one more entry.
    struct Case {
        const char* name;
        const char* map;
        std::function<void(const MigrationData&)> check;
    };
    // In the second case x is a known id, but of a script, so finding it among the converted ids
    // is not enough for it to become the current profile. In the last case no rule ever has the
    // disabled id, so there is nothing to link to.
    const std::vector<Case> cases {
        { "no appSetting: every setting takes its default", R"({})",
            [](const MigrationData& d) {
                const Json map = toJson(*d.configMap);
                EXPECT_TRUE(map["appSettingProps"]["restoreStrategy"].is_null());
                EXPECT_EQ(Config::fromJson(map).appSettingProps, AppSettingProps {});
                // The dav settings are left out altogether when the older map has none.
                EXPECT_EQ(map.count("davProps"), 0u);
            } },
        { "current profile not among the profiles",
            R"({"scripts": [{"id": "x", "content": "", "label": "l"}], "currentProfileId": "x"})",
            [](const MigrationData& d) { EXPECT_TRUE(toJson(*d.configMap)["currentProfileId"].is_null()); } },
        { "scripts list taken before scriptProps",
            R"({"scripts": [{"id": "x", "content": "", "label": "l"}], "scriptProps": {"scripts": [{"id": "y", "content": "", "label": "m"}]}})",
            [](const MigrationData& d) {
                // The two lists are not merged: with a script in the top-level list, the one under
                // scriptProps is ignored.
                ASSERT_EQ(d.scripts.size(), 1);
                EXPECT_EQ(d.scripts.at(0).label, u"l"_s);
            } },
        { "a disabled id met only later gives no link",
            R"({"profiles": [{"id": "p", "label": "", "url": "", "autoUpdateDuration": 0,
                "overwrite": {"type": "standard", "standardOverwrite": {"disabledRuleIds": ["later"]}}}],
                "rules": []})",
            [](const MigrationData& d) { EXPECT_TRUE(d.links.isEmpty()); } },
    };
    // The cases share the running id counter, so the ids depend on the cases before. The checks
    // therefore compare labels and counts, not ids.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.check(migrateLegacyBackup(
            json::parse(QByteArray(c.map)), source(), target(), l10n::currentFileTexts(), counter()));
    }
}

TEST_F(LegacyMigrationTest, ValueOfTheWrongKindIsATypeError)
{
    // In order: a numeric id, a rule without a value, a profile without a url, an object in place
    // of the rule list, and a number in place of the settings. These must throw, whereas a script
    // without content or a profile without an id is merely skipped.
    for (const char* map : { R"({"rules": [{"id": 5, "value": "x"}]})", R"({"rules": [{"id": "r"}]})",
             R"({"profiles": [{"id": "p", "label": "x"}]})", R"({"rules": {"id": "r"}})", R"({"appSetting": 3})" }) {
        EXPECT_THROW(
            migrateLegacyBackup(json::parse(QByteArray(map)), source(), target(), l10n::currentFileTexts(), counter()),
            JsonError)
            << map;
    }
}

TEST_F(LegacyMigrationTest, ArchiveOfTheOlderLayoutRestoresUnderNewIdsEncodedForThisMachine)
{
    BackupHome home(path(u"app"_s), 'k');
    Json map = legacyMap();
    // legacyMap() has no version entry, so the archive states version 0 explicitly.
    map["version"] = 0;
    // The profile file is stored under its older id p1, and the conversion has to carry it over to
    // the new one. The other two profiles have no file of their own in the archive.
    writeZip(home.paths.getBackupFilePath(),
        { { u"config.json"_s, json::dumpUtf8(map) }, { u"profiles/p1.yaml"_s, "proxies: [one]\n" },
            { u"outside.yaml"_s, "must stay inside" } });
    waitForTask(home.service->restoreFromBackup(RestoreOption::all));
    home.settle();

    const QList<Profile> rows = home.profileRows();
    ASSERT_EQ(rows.size(), 3);
    // The new id is not a fixed number in this test, so the row is found by its label.
    const Profile one = rows.at(0).label == u"one"_s ? rows.at(0) : rows.at(1);
    EXPECT_EQ(home.profileText(one.id), "proxies: [one]\n");
    EXPECT_EQ(home.scriptRows().size(), 2);
    EXPECT_EQ(home.container->currentProfileIdProvider.value(), one.id);
    EXPECT_EQ(home.container->appSettingProvider.value().restoreStrategy, RestoreStrategy::override);
    // Three rows are restored but only p1 brought a file, so exactly one may exist.
    EXPECT_EQ(QDir(home.paths.getProfilesDirPath()).entryList(QDir::Files).size(), 1);
    EXPECT_FALSE(QFileInfo::exists(home.paths.getRestoreDirPath()));
    EXPECT_FALSE(QFileInfo::exists(QDir(home.home()).filePath(u"../outside.yaml"_s)));
}

TEST_F(LegacyMigrationTest, StartUpConvertsStoredOlderData)
{
    BackupHome home(path(u"app"_s), 'k');
    QDir().mkpath(home.paths.getProfilesDirPath());
    QFile legacy(QDir(home.paths.getProfilesDirPath()).filePath(u"p1.yaml"_s));
    ASSERT_TRUE(legacy.open(QIODevice::WriteOnly));
    legacy.write("proxies: [one]\n");
    // Closed before loading, so the conversion finds the full text on disk.
    legacy.close();

    std::optional<Json> stored = legacyMap();
    // The loader gets the older map, the migration step bound to this database, and the converter.
    // The test below swaps the converter to provoke a failure.
    const Config config = waitForTask(home.loader->loadStoredConfig(
        stored, home.loader->startupMigration(*home.database), legacyDataConverter(l10n::currentFileTexts())));
    EXPECT_EQ(config.appSettingProps.locale, u"ru"_s);
    ASSERT_TRUE(config.currentProfileId);
    EXPECT_EQ(home.profileRows().size(), 3);
    // The file written as p1.yaml must now be found under the new numeric id of the current
    // profile.
    EXPECT_TRUE(QFileInfo::exists(home.paths.profileFilePath(QString::number(*config.currentProfileId))));
    EXPECT_EQ(home.loader->readDataVersion(), 1);
}


// Each failure happens after the conversion has begun; the next start must find
// the older data as it was and convert it in full.
TEST_F(LegacyMigrationTest, StartUpThatFailsDuringTheMigrationMigratesAgain)
{
    struct Case {
        const char* name;
        bool converterFails;
        bool databaseRefuses;
    };
    const QList<Case> cases = { { "conversion fails", true, false }, { "database refuses the rows", false, true } };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each run gets its own folder, app1 and then app2, so nothing left by the first case can
        // help the second.
        BackupHome home(path(u"app"_s + QString::number(++run)), 'k');
        Json stored = legacyMap();
        stored.erase("patchClashConfig");
        // Without a stored version the preferences look like those of an installation that has not
        // been converted yet.
        home.prefs->remove(u"version"_s);
        home.prefs->setString(u"config"_s, json::dump(stored));
        // These settings sit under a key of their own, so the migration has two preferences to
        // keep intact when it fails.
        home.prefs->setString(u"clash_config"_s, u"{\"mixed-port\": 7890, \"allow-lan\": true}"_s);
        // Read back from the preferences rather than taken from the dump, so the later comparison
        // is between two values of the same origin.
        const QByteArray storedConfig = home.prefs->getString(u"config"_s)->toUtf8();

        // Throws before it returns any data, so this case fails before there are rows to store.
        LegacyDataConverter failing = [](OrderedMap<QString, AnyValue>, QString, QString) -> MigrationData {
            throw JsonError(u"a map is required"_s, u"legacy data"_s, u"profiles"_s);
        };
        if (c.databaseRefuses)
            awaitFuture(home.database->database().run([](db::Connection& connection) {
                // With query_only on, SQLite refuses writes on this connection. The real converter
                // then succeeds, and the failure comes only when the rows are to be stored.
                connection.execute(u"PRAGMA query_only = ON"_s);
            }));
        // The two cases fail with different exception types, so any exception is accepted here.
        EXPECT_ANY_THROW(waitForTask(home.loader->loadStoredConfig(home.loader->readConfigPreference(),
            home.loader->startupMigration(*home.database),
            c.converterFails ? failing : legacyDataConverter(l10n::currentFileTexts()))));

        EXPECT_EQ(home.prefs->getString(u"config"_s)->toUtf8(), storedConfig) << "the older map stays for the next start";
        EXPECT_TRUE(home.prefs->contains(u"clash_config"_s));
        // A version written too early would make the next start take the data for converted and
        // skip it.
        EXPECT_FALSE(home.prefs->contains(u"version"_s));
        EXPECT_TRUE(home.profileRows().isEmpty());

        if (c.databaseRefuses)
            awaitFuture(home.database->database().run([](db::Connection& connection) {
                // The setting stays with the connection until it is switched off, so the second
                // attempt could not write without this.
                connection.execute(u"PRAGMA query_only = OFF"_s);
            }));
        // The second attempt uses the real converter in both cases and reads the map from the
        // preferences again, as a new start would.
        const Config config = waitForTask(home.loader->loadStoredConfig(home.loader->readConfigPreference(),
            home.loader->startupMigration(*home.database), legacyDataConverter(l10n::currentFileTexts())));
        EXPECT_EQ(config.appSettingProps.locale, u"ru"_s);
        // The stored mixed-port of 7890 is expected back as 26800, while allow-lan keeps its
        // stored value.
        EXPECT_EQ(config.patchClashConfig.mixedPort, 26800);
        EXPECT_TRUE(config.patchClashConfig.allowLan);
        EXPECT_EQ(home.profileRows().size(), 3);
        EXPECT_EQ(home.scriptRows().size(), 2);
        // The older key goes away only after a conversion that succeeded; after the failed attempt
        // above it was still there.
        EXPECT_FALSE(home.prefs->contains(u"clash_config"_s));
        EXPECT_EQ(home.loader->readDataVersion(), 1);
    }
}

} // namespace
