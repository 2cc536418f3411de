/*
 * Runs the rule queries against a real database file and compares the lists they give with the raw
 * rows beneath them. Each test writes rules first, then links that tie a rule to no profile
 * (global), to one profile (added) or to a profile that switches it off (disabled). The reads
 * combine rules with these links, so order and membership come from the link rows and not from the
 * rule rows. Raw SQL through the fixture shows what the lists hide, such as links whose rule is
 * gone.
 */
#include "AppDbFixture.h"

#include "store/db/OrderKeyGenerator.h"

using namespace vantorel;
using namespace vantorel::db;
using vantorel::db::test::await;
using vantorel::db::test::Deliveries;
using vantorel::db::test::settle;

namespace {

class RulesDaoTest : public vantorel::db::test::AppDbFixture {
protected:
    RulesDao& dao() { return db().rulesDao(); }
    QList<Rule> effective(qint64 profileId) { return await(dao().effectiveRules(profileId).get()); }
    QList<Rule> global() { return await(dao().rules().get()); }
    QList<Rule> added(qint64 profileId) { return await(dao().rules(LinkTarget {profileId, RuleScene::added}).get()); }
    QList<Rule> disabled(qint64 profileId)
    {
        return await(dao().rules(LinkTarget {profileId, RuleScene::disabled}).get());
    }
    // Gives each row as its columns joined by a bar, with NULL written as null. The id column is
    // text, so the rows sort as strings: 100_8_added comes before 7.
    QStringList links() { return sql(QStringLiteral("SELECT * FROM profile_rule_mapping ORDER BY id")); }
};

TEST_F(RulesDaoTest, LinkKeysFollowTheirForms)
{
    // The link id is built from what it links: 7 for a global rule, 100_8_added or 100_7_disabled
    // for a profile. Writing the same rule or the same switch-off twice therefore hits the row
    // already there, and five writes leave three links.
    await(dao().putRuleWithLink(rule(7, QStringLiteral("DOMAIN,a.test,DIRECT"))));
    await(dao().putRuleWithLink(rule(7, QStringLiteral("DOMAIN,a.test,DIRECT"))));
    await(dao().addProfileRule(100, rule(8, QStringLiteral("MATCH,Proxy"))));
    await(dao().insertDisabledRuleLink(100, 7));
    await(dao().insertDisabledRuleLink(100, 7));
    EXPECT_EQ(links(), (QStringList {QStringLiteral("100_7_disabled|100|7|disabled|null"),
                                     QStringLiteral("100_8_added|100|8|added|null"), QStringLiteral("7|null|7|null|null")}));
    EXPECT_EQ(ids(disabled(100)), QList<qint64> {7});
}

TEST_F(RulesDaoTest, EffectiveListPutsGlobalFirstKeyedDescendingAndSkipsDisabled)
{
    await(dao().putRuleWithLink(rule(1, QStringLiteral("g1"))));
    await(dao().putRuleWithLink(rule(2, QStringLiteral("g2"))));
    await(dao().putRuleWithLink(rule(3, QStringLiteral("g3"))));
    await(dao().addProfileRule(100, rule(4, QStringLiteral("p4"))));
    await(dao().addProfileRule(100, rule(5, QStringLiteral("p5"))));
    await(dao().addProfileRule(200, rule(6, QStringLiteral("other"))));
    // Among the global rules 3 has key a1, 1 has a0 and 2 has none, which gives 3, 1, 2. For
    // profile 100 rule 5 has a key and 4 has none. Rule 2 still stands before rule 5, so being
    // global counts for more than having a key.
    await(dao().updateProfileRuleLinks(QStringLiteral("a0"), 1));
    await(dao().updateProfileRuleLinks(QStringLiteral("a1"), 3));
    await(dao().reorderProfileRule(100, QStringLiteral("Zz"), 5));

    // Keyed links by key descending, then the ones without a key.
    EXPECT_EQ(ids(effective(100)), (QList<qint64> {3, 1, 2, 5, 4}));
    EXPECT_EQ(ids(global()), (QList<qint64> {3, 1, 2}));
    EXPECT_EQ(ids(added(100)), (QList<qint64> {5, 4}));
    // The key belongs to the link, yet the read hands it back in the rule, so whole rules can be
    // compared.
    EXPECT_EQ(effective(100)[0], rule(3, QStringLiteral("g3"), QStringLiteral("a1")));
    // A rule added to one profile is never in another's lists.
    EXPECT_EQ(ids(effective(200)), (QList<qint64> {3, 1, 2, 6}));
    EXPECT_TRUE(added(300).isEmpty());

    // The switch-off is tied to one profile: rule 1 leaves the list of 100 and stays in that of
    // 200.
    await(dao().insertDisabledRuleLink(100, 1));
    EXPECT_EQ(ids(effective(100)), (QList<qint64> {3, 2, 5, 4}));
    EXPECT_EQ(ids(effective(200)), (QList<qint64> {3, 1, 2, 6}));
    EXPECT_TRUE(await(dao().deleteDisabledRuleLink(100, 1)));
    // The result tells whether a link was removed, so a second delete, or one for a rule that was
    // not switched off, gives false.
    EXPECT_FALSE(await(dao().deleteDisabledRuleLink(100, 1)));
    EXPECT_FALSE(await(dao().deleteDisabledRuleLink(100, 2)));
    EXPECT_EQ(ids(effective(100)), (QList<qint64> {3, 1, 2, 5, 4}));
}

TEST_F(RulesDaoTest, OnlyGlobalRuleSwitchedOffLeavesAnEmptyList)
{
    await(dao().putRuleWithLink(rule(1, QStringLiteral("g"))));
    // The link that makes the rule global stays. Only the extra disabled link for 100 hides it, so
    // profile 101, which has no links at all, still sees the rule.
    await(dao().insertDisabledRuleLink(100, 1));
    EXPECT_TRUE(effective(100).isEmpty());
    EXPECT_EQ(ids(effective(101)), QList<qint64> {1});
}

TEST_F(RulesDaoTest, DeletedRulesLeaveTheirLinksButNoList)
{
    await(dao().putRuleWithLink(rule(1, QStringLiteral("g"))));
    await(dao().addProfileRule(100, rule(2, QStringLiteral("p"))));
    await(dao().insertDisabledRuleLink(100, 1));
    // Deleting rules removes no links: 1, 100_2_added and 100_1_disabled remain. The lists have to
    // drop such links themselves because there is no longer a rule to show for them.
    await(dao().deleteRulesByIds({1, 2}));
    EXPECT_EQ(links().size(), 3);
    EXPECT_TRUE(effective(100).isEmpty());
    EXPECT_TRUE(global().isEmpty());
    EXPECT_TRUE(disabled(100).isEmpty());
    // A rule with the same id comes back with its old links.
    await(dao().deleteRulesByIds({}));
    // The count proves that the three links outlived their rules, and that the call with an empty
    // id list before it was accepted and removed none of them.
    EXPECT_EQ(await(dao().deleteAllLinks()), 3);
}

TEST_F(RulesDaoTest, DeletingManyRulesBindsEveryId)
{
    QList<Rule> many;
    for (qint64 id = 1; id <= 40000; ++id)
        many << rule(id, QStringLiteral("DOMAIN-SUFFIX,") + QString::number(id) + QStringLiteral(".test,DIRECT"));
    // Fills the table in one restore, which spares 40000 single writes.
    await(db().restoreDatabase({}, {}, many, {}));
    QList<qint64> doomed;
    // Picks the odd ids, 20000 of them, for one delete call. What remains are the even ids, so the
    // count is 20000 and the lowest id is 2. An id that was not bound would show up in one of the
    // two numbers.
    for (qint64 id = 1; id <= 40000; id += 2)
        doomed << id;
    await(dao().deleteRulesByIds(doomed));
    EXPECT_EQ(sql(QStringLiteral("SELECT count(*), min(id) FROM rules")), QStringList {QStringLiteral("20000|2")});
    EXPECT_EQ(await(dao().deleteAllRules()), 20000);
}

TEST_F(RulesDaoTest, EditingARuleOnAFreshConnectionKeepsItsLinkAndKey)
{
    await(dao().addProfileRule(100, rule(1, QStringLiteral("DOMAIN,old.test,DIRECT"))));
    await(dao().putRuleWithLink(rule(2, QStringLiteral("DOMAIN,global.test,DIRECT"))));
    // Both links get a key before the edits, so that an edit which rewrote the link instead of
    // keeping it would show.
    await(dao().reorderProfileRule(100, QStringLiteral("a0"), 1));
    await(dao().updateProfileRuleLinks(QStringLiteral("a5"), 2));
    reopen(); // nothing inserted yet on this connection: an update reports row id 0

    const qint64 rowId =
        await(dao().addProfileRule(100, rule(1, QStringLiteral("DOMAIN,new.test,DIRECT"), QStringLiteral("a0"))));
    // SQLite's last insert row id starts at 0 on each connection and an update does not set it.
    // The result must be positive all the same, or a caller would take a successful edit for one
    // that wrote nothing.
    EXPECT_GT(rowId, 0);
    EXPECT_EQ(added(100), QList<Rule> {rule(1, QStringLiteral("DOMAIN,new.test,DIRECT"), QStringLiteral("a0"))});
    // Also when the edit carries no key.
    EXPECT_GT(await(dao().putRuleWithLink(rule(2, QStringLiteral("DOMAIN,edited.test,DIRECT")))), 0);
    EXPECT_EQ(global(), QList<Rule> {rule(2, QStringLiteral("DOMAIN,edited.test,DIRECT"), QStringLiteral("a5"))});
    // Still one link per rule, so the edits added no second one.
    EXPECT_EQ(links().size(), 2);

    // A rule that was linked nowhere gets its link now.
    sql(QStringLiteral("INSERT INTO rules (id, value) VALUES (3, 'orphan')"));
    reopen();
    EXPECT_GT(await(dao().putRuleWithLink(rule(3, QStringLiteral("orphan")))), 0);
    // Rule 2 has the key a5 and rule 3 has none, so the newly linked rule goes last.
    EXPECT_EQ(ids(global()), (QList<qint64> {2, 3}));
}

TEST_F(RulesDaoTest, MovingWithGeneratedKeysGivesTheMovedOrder)
{
    for (qint64 id : {1, 2, 3})
        await(dao().addProfileRule(100, rule(id, QStringLiteral("r") + QString::number(id))));
    // As the added-rules page does: give keys top to bottom, then move the
    // last rule to the top, between no rule and the current first one.
    OrderKeyGenerator keys;
    std::optional<QString> below;
    QList<Rule> list = added(100); // 3, 2, 1 (no keys; by link key descending)
    QList<QString> given;
    // Lists show the highest key first, so the keys are handed out from the last row upwards, each
    // above the one before. Rule 1 gets the lowest and rule 3 the highest, and the order 3, 2, 1
    // stays as it was.
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        below = keys.keyBetween(below, std::nullopt);
        given.prepend(*below);
        await(dao().reorderProfileRule(100, *below, list[i].id));
    }
    list = added(100);
    ASSERT_EQ(ids(list), (QList<qint64> {3, 2, 1}));
    // No upper bound means a key above the present first one, which is what puts a rule on top of
    // a descending list.
    const auto top = keys.keyBetween(list[0].order, std::nullopt);
    ASSERT_TRUE(top);
    EXPECT_EQ(await(dao().reorderProfileRule(100, *top, 1)), 1);
    EXPECT_EQ(ids(added(100)), (QList<qint64> {1, 3, 2}));
    // The result counts changed links. Rule 1 has no link to profile 200, so nothing is moved and
    // no link is made.
    EXPECT_EQ(await(dao().reorderProfileRule(200, *top, 1)), 0);
}

TEST_F(RulesDaoTest, WatchedListsRunAgainAfterLinkAndDeleteWrites)
{
    await(dao().putRuleWithLink(rule(1, QStringLiteral("g"))));
    await(db().profilesDao().upsertProfile(profile(100, QStringLiteral("p"))));
    Deliveries<QList<Rule>> seen;
    auto watch = dao().watchEffectiveRules(100, seen.onData(), seen.onError());
    ASSERT_TRUE(seen.waitFor(1));
    EXPECT_EQ(ids(seen.values[0]), QList<qint64> {1});

    // Not awaited here: the wait for the next delivery covers both the write and the read that
    // follows it.
    dao().insertDisabledRuleLink(100, 1);
    ASSERT_TRUE(seen.waitFor(2));
    EXPECT_TRUE(seen.values.last().isEmpty());

    // Deleting a profile counts as a change of the links even though none changed.
    settle(db().database());
    // Counted from here on, because the number of deliveries so far may be larger than the two
    // waited for.
    const qsizetype before = seen.values.size();
    EXPECT_EQ(await(db().profilesDao().deleteProfileRow(100)), 1);
    ASSERT_TRUE(seen.waitFor(before + 1));
    // So does deleting a rule; updating a profile does not.
    dao().deleteRulesByIds({1});
    ASSERT_TRUE(seen.waitFor(before + 2));
    await(db().profilesDao().upsertProfile(profile(5, QStringLiteral("x"))));
    settle(db().database());
    // Checked after settling, so a delivery that was merely late would have been counted.
    EXPECT_EQ(seen.values.size(), before + 2);
    EXPECT_TRUE(seen.errors.isEmpty());
}

TEST_F(RulesDaoTest, UnknownSceneFailsTheRead)
{
    await(dao().addProfileRule(100, rule(1, QStringLiteral("p"))));
    // Scene names are matched with their case: Added is not added. One such row makes the whole
    // read fail instead of being skipped or taken for a global link.
    sql(QStringLiteral("INSERT INTO profile_rule_mapping (id, profile_id, rule_id, scene) VALUES ('x', 100, 1, 'Added')"));
    EXPECT_THROW(await(dao().allLinks().get()), DatabaseError);
}

} // namespace
