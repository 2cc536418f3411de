/*
 * Tests storing, listing and deleting scripts, both through a single read and through a watch that
 * delivers the list again after writes. Scripts are keyed by id, and profiles that refer to one
 * are not touched when it goes.
 */
#include "AppDbFixture.h"

using namespace vantorel;
using namespace vantorel::db;
using vantorel::db::test::await;
using vantorel::db::test::Deliveries;

namespace {

class ScriptsDaoTest : public vantorel::db::test::AppDbFixture {
protected:
    ScriptsDao& dao() { return db().scriptsDao(); }
};

TEST_F(ScriptsDaoTest, ListsInIdOrderAndUpsertsInPlace)
{
    Deliveries<QList<Script>> seen;
    auto watch = dao().selectAllScripts().watch(seen.onData(), seen.onError());
    ASSERT_TRUE(seen.waitFor(1));
    await(dao().upsertScript(script(30, QStringLiteral("c"))));
    await(dao().upsertScript(script(10, QStringLiteral("a"))));
    Script edited = script(30, QStringLiteral("c2"), 1800000000);
    // The column holds whole seconds, so the 999999 microseconds are cut off and not rounded up:
    // 1800000000 is stored and read back.
    edited.lastUpdateTime = DateTime::fromMicrosecondsSinceEpoch(1800000000999999);
    await(dao().upsertScript(edited));
    const QList<Script> expected {script(10, QStringLiteral("a")), script(30, QStringLiteral("c2"), 1800000000)};
    EXPECT_EQ(await(dao().selectAllScripts().get()), expected);
    // Waits for the last delivery to match and not for a number of them, since quick writes may
    // share one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.values.last() == expected; }, 20000));
    EXPECT_EQ(sql(QStringLiteral("SELECT * FROM scripts")),
              (QStringList {QStringLiteral("10|a|1700000000"), QStringLiteral("30|c2|1800000000")}));
}

TEST_F(ScriptsDaoTest, DeletesLeaveProfilesThatNameTheScript)
{
    Profile p = profile(1, QStringLiteral("p"));
    p.overwriteType = OverwriteType::script;
    p.scriptId = 10;
    await(db().profilesDao().upsertProfile(p));
    await(dao().upsertScript(script(10, QStringLiteral("a"))));
    await(dao().upsertScript(script(11, QStringLiteral("b"))));
    EXPECT_EQ(await(dao().deleteScriptRow(10)), 1);
    EXPECT_EQ(await(dao().deleteScriptRow(10)), 0);
    // The profile still carries script id 10 after that script was deleted, so readers must cope
    // with an id that leads nowhere.
    EXPECT_EQ(await(db().profilesDao().selectProfilesOrdered().get()), QList<Profile> {p});
    EXPECT_EQ(await(dao().deleteAllScripts()), 1);
    EXPECT_TRUE(await(dao().selectAllScripts().get()).isEmpty());
}

} // namespace
