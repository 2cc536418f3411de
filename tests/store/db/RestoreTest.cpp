/*
 * Checks restoring a backup into the application database, either merged into the present rows or,
 * with the override flag, in place of them. Tests seed a known state through the same restore
 * call, run a second restore and compare the tables as text. Watches show what listeners see:
 * nothing when a restore is empty or fails, and the new state after a commit. A small test at the
 * end covers reading the configuration map of migration data.
 */
#include "AppDbFixture.h"

#include "store/db/MigrationConfigMapView.h"

using namespace vantorel;
using namespace vantorel::db;
using vantorel::db::test::await;
using vantorel::db::test::Deliveries;
using vantorel::db::test::settle;

namespace {

// A link without a profile id applies to all profiles, as the global rule in the override test
// shows.
ProfileRuleLink link(std::optional<qint64> profileId, qint64 ruleId, std::optional<RuleScene> scene,
                     std::optional<QString> order = std::nullopt)
{
    return ProfileRuleLink {profileId, ruleId, scene, std::move(order)};
}

// The database as text, for before/after comparisons.
class RestoreTest : public vantorel::db::test::AppDbFixture {
protected:
    // Each row starts with its table's name, so equal rows of different tables stay distinct. An
    // empty table adds no line, which lets a test compare against the remaining rows alone.
    QStringList everything()
    {
        QStringList out;
        for (const char* table : {"profiles", "scripts", "rules", "profile_rule_mapping"})
            out << sql(QStringLiteral("SELECT '%1', * FROM %1 ORDER BY rowid").arg(QLatin1String(table)));
        return out;
    }

    // Restores without the flag into empty tables. It leaves two profiles, two scripts, two rules
    // and three links: one global, one adding a rule and one disabling one.
    void seed()
    {
        await(db().restoreDatabase({profile(1, QStringLiteral("one"), 0), profile(2, QStringLiteral("two"), 1)},
                                   {script(10, QStringLiteral("s10")), script(11, QStringLiteral("s11"))},
                                   {rule(100, QStringLiteral("g")), rule(101, QStringLiteral("a"))},
                                   {link(std::nullopt, 100, std::nullopt, QStringLiteral("a0")),
                                    link(1, 101, RuleScene::added), link(2, 100, RuleScene::disabled)}));
    }
};

TEST_F(RestoreTest, EmptyDataChangesNothingInEitherMode)
{
    seed();
    const QStringList before = everything();
    Deliveries<QList<Profile>> seen;
    auto watch = db().profilesDao().watchProfiles(seen.onData());
    ASSERT_TRUE(seen.waitFor(1));
    // Even with override set, four empty lists must not wipe the database.
    for (bool override : {false, true})
        await(db().restoreDatabase({}, {}, {}, {}, override));
    // Gives an unwanted notification time to arrive, so that the count of one below means
    // something.
    settle(db().database());
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(seen.values.size(), 1);
}

TEST_F(RestoreTest, OverrideReplacesEveryTableAndRenumbersProfiles)
{
    seed();
    Deliveries<QList<Rule>> rulesSeen;
    // Profile 3 does not exist yet; the watch must pick up its rules once the restore has brought
    // them.
    auto watch = db().rulesDao().watchEffectiveRules(3, rulesSeen.onData());
    ASSERT_TRUE(rulesSeen.waitFor(1));

    // B before A: positions win over the orders they carry. No scripts: all go.
    await(db().restoreDatabase({profile(3, QStringLiteral("B"), 7), profile(1, QStringLiteral("A"), 0)}, {},
                               {rule(100, QStringLiteral("g2"))},
                               {link(std::nullopt, 100, std::nullopt), link(3, 555, RuleScene::added, QStringLiteral("a1"))},
                               true));
    EXPECT_EQ(sql(QStringLiteral("SELECT id, label, \"order\" FROM profiles ORDER BY id")),
              (QStringList {QStringLiteral("1|A|1"), QStringLiteral("3|B|0")}));
    EXPECT_TRUE(sql(QStringLiteral("SELECT * FROM scripts")).isEmpty());
    // In the link rows below, a global link has the bare rule id 100 as its key, while the other
    // joins profile, rule and scene into 3_555_added.
    EXPECT_EQ(sql(QStringLiteral("SELECT * FROM rules")), QStringList {QStringLiteral("100|g2")});
    // The link to a rule that is not in the data stays, and the lists drop it.
    EXPECT_EQ(sql(QStringLiteral("SELECT * FROM profile_rule_mapping ORDER BY id")),
              (QStringList {QStringLiteral("100|null|100|null|null"), QStringLiteral("3_555_added|3|555|added|a1")}));
    EXPECT_EQ(ids(await(db().rulesDao().effectiveRules(3).get())), QList<qint64> {100});
    // One notification after the commit reaches the watched lists.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rulesSeen.values.last() == QList<Rule> {rule(100, QStringLiteral("g2"))}; },
                                20000));
}

TEST_F(RestoreTest, OverrideWithOnlyRulesEmptiesTheOtherTables)
{
    seed();
    await(db().restoreDatabase({}, {}, {rule(9, QStringLiteral("x"))}, {}, true));
    // Once one list has content, the empty ones count as data too and clear their tables, unlike
    // the fully empty restore above.
    EXPECT_EQ(everything(), QStringList {QStringLiteral("rules|9|x")});
}

TEST_F(RestoreTest, CompatibleMergesAndReplacesWholeRows)
{
    seed();
    // Carries no order, while the seeded profile 2 had 1. The missing order must replace the old
    // one, as merging keeps the orders given and does not renumber.
    Profile replaced = profile(2, QStringLiteral("two restored"));
    replaced.autoUpdate = false;
    replaced.currentGroupName = QStringLiteral("G");
    await(db().restoreDatabase({replaced, profile(5, QStringLiteral("five"))}, {script(10, QStringLiteral("s10 new"))},
                               {rule(101, QStringLiteral("a2")), rule(102, QStringLiteral("b"))},
                               {link(1, 101, RuleScene::added, QStringLiteral("a3")), link(5, 102, RuleScene::added)}));
    const QList<Profile> profiles = await(db().profilesDao().selectProfilesOrdered().get());
    EXPECT_EQ(profiles, (QList<Profile> {profile(1, QStringLiteral("one"), 0), replaced, profile(5, QStringLiteral("five"))}));
    EXPECT_EQ(sql(QStringLiteral("SELECT id, label FROM scripts")),
              (QStringList {QStringLiteral("10|s10 new"), QStringLiteral("11|s11")}));
    // The order a3 comes from the link, not from the rule's own row. The seeded link had none, so
    // it was replaced along with the rule's text.
    EXPECT_EQ(await(db().rulesDao().rules(LinkTarget {1, RuleScene::added}).get()),
              QList<Rule> {rule(101, QStringLiteral("a2"), QStringLiteral("a3"))});
    // Three seeded links plus the one for profile 5 give 4; the link of profile 1 to rule 101
    // replaced its old row instead of adding one.
    EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM profile_rule_mapping")), QStringList {QStringLiteral("4")});
}

// The parameter is the override flag, so the rollback is checked for merging and for replacing.
class RestoreRollback : public RestoreTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RestoreRollback, AFailingRowLeavesTheDatabaseAsItWas)
{
    seed();
    // Failure injection: the live database refuses one row.
    sql(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON profile_rule_mapping WHEN NEW.rule_id = 666 "
                       "BEGIN SELECT RAISE(ABORT, 'refused row'); END"));
    // Taken after the trigger is in place, so the comparison spans nothing but the failed restore.
    const QStringList before = everything();
    Deliveries<QList<Profile>> seen;
    auto watch = db().profilesDao().watchProfiles(seen.onData());
    ASSERT_TRUE(seen.waitFor(1));

    // Each list also holds good rows, so there are changes to undo, and the refused link comes
    // last in its list.
    auto restore = db().restoreDatabase({profile(7, QStringLiteral("seven"))}, {script(12, QStringLiteral("s"))},
                                        {rule(200, QStringLiteral("r"))},
                                        {link(7, 200, RuleScene::added), link(7, 666, RuleScene::added)}, GetParam());
    try {
        await(restore);
        FAIL() << "restore succeeded";
    } catch (const DatabaseError& error) {
        // The text raised inside SQLite must reach the caller, which also proves that the trigger
        // caused the failure and not something else.
        EXPECT_TRUE(error.message().contains(QLatin1String("refused row"))) << error.message().toStdString();
    }
    EXPECT_EQ(everything(), before);
    settle(db().database());
    // The one delivery is the initial one: a rolled back restore notifies nobody.
    EXPECT_EQ(seen.values.size(), 1);
}

TEST(MigrationConfigMapView, GivesTheMapOrNone)
{
    MigrationData data;
    EXPECT_FALSE(migrationConfigMapView(data).has_value());
    data.configMap = OrderedMap<QString, AnyValue> {};
    data.configMap->insert(QStringLiteral("currentProfileId"), AnyValue(Json(5)));
    // Compares addresses, not contents: the view refers to the map inside data and makes no copy,
    // so data must outlive it.
    EXPECT_EQ(&*migrationConfigMapView(data), &*data.configMap);
}

INSTANTIATE_TEST_SUITE_P(Modes, RestoreRollback, ::testing::Values(false, true));

} // namespace
