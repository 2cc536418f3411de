// Moving rules in the two rules lists: the list reads back from the database
// (also after reopening it) exactly as it was shown after the move.
#include "AwaitTask.h"
#include "TempHome.h"
#include "WaitFor.h"
#include "support/StoreTestSupport.h"

#include "store/ProviderContainer.h"
#include "store/RuleMoves.h"
#include "store/db/AppDatabase.h"
#include "store/db/RulesDao.h"

#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

using namespace vantorel;
using vantorel::test::waitForTask;
using namespace Qt::Literals::StringLiterals;

namespace {

template <class T> T await(QFuture<T> future)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 10000));
    if constexpr (!std::is_void_v<T>)
        return future.result();
}

QList<qint64> idsOf(const QList<Rule>& rules)
{
    QList<qint64> ids;
    for (const Rule& rule : rules)
        ids.append(rule.id);
    return ids;
}

class RuleMoves : public vantorel::test::TempHome {
protected:
    void SetUp() override
    {
        TempHome::SetUp();
        open();
    }
    void TearDown() override
    {
        m_container.reset();
        m_db.reset();
        TempHome::TearDown();
    }
    void open()
    {
        m_container.reset();
        m_db.reset();
        m_db = std::make_unique<db::AppDatabase>(db::AppDatabase::databaseFilePath(home()));
        m_container = std::make_unique<ProviderContainer>(makeStartupAppState(13, Brightness::light), Config {}, std::nullopt);
        m_container->attachDatabase(*m_db);
    }
    static std::optional<db::LinkTarget> targetOf(std::optional<qint64> profileId)
    {
        if (!profileId)
            return std::nullopt;
        return db::LinkTarget { *profileId, RuleScene::added };
    }
    StateProvider<RulesValue, LoadedValueChangeRule<RulesValue>>& listOf(std::optional<qint64> profileId)
    {
        return profileId ? m_container->profileAddedRulesProvider(*profileId) : m_container->globalRulesProvider;
    }
    // Stores rules with the given keys ("" for none) and waits until the list shows them.
    void seed(std::optional<qint64> profileId, qint64 firstId, const QList<const char*>& keys)
    {
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const Rule rule { firstId + i, u"DOMAIN,r%1.test,DIRECT"_s.arg(firstId + i), std::nullopt };
            await(m_db->rulesDao().putRuleWithLink(rule, targetOf(profileId)));
            const QString key = QString::fromLatin1(keys.at(i));
            if (!key.isEmpty())
                await(m_db->rulesDao().updateProfileRuleLinks(key, rule.id, targetOf(profileId)));
        }
        VT_WAIT_FOR(listOf(profileId).value().valueOr({}).size() == keys.size());
    }
    // Until the list is the table's and stays so: every watched delivery of
    // the writes so far has arrived (an older one would undo the shown move).
    // Each check reads the table, a job answered after the watched runs
    // queued before it.
    void settle(std::optional<qint64> profileId)
    {
        const auto same = [&] { return listOf(profileId).value().valueOr({}) == storedRules(profileId); };
        for (int quiet = 0; quiet < 3;) {
            ASSERT_TRUE(QTest::qWaitFor(same, 5000));
            quiet = same() ? quiet + 1 : 0;
        }
    }
    QList<Rule> storedRules(std::optional<qint64> profileId)
    {
        return await(m_db->rulesDao().rules(targetOf(profileId)).get());
    }
    QList<qint64> stored(std::optional<qint64> profileId)
    {
        return idsOf(await(m_db->rulesDao().rules(targetOf(profileId)).get()));
    }

    std::unique_ptr<db::AppDatabase> m_db;
    std::unique_ptr<ProviderContainer> m_container;
};

} // namespace

TEST(RuleOrderKeys, ADropBelowTheRowLandsOnePlaceHigher)
{
    const QList<Rule> rules { { 1, u"a"_s, {} }, { 2, u"b"_s, {} }, { 3, u"c"_s, {} } };
    EXPECT_EQ(idsOf(rulesAfterMove(rules, 0, 2)), (QList<qint64> { 2, 1, 3 }));
    EXPECT_EQ(idsOf(rulesAfterMove(rules, 0, 3)), (QList<qint64> { 2, 3, 1 }));
    EXPECT_EQ(idsOf(rulesAfterMove(rules, 2, 0)), (QList<qint64> { 3, 1, 2 }));
    EXPECT_EQ(idsOf(rulesAfterMove(rules, 1, 1)), (QList<qint64> { 1, 2, 3 }));
    EXPECT_EQ(idsOf(rulesAfterMove(rules, 5, 0)), (QList<qint64> { 1, 2, 3 }));
}

TEST(RuleOrderKeys, KeyedRulesInOrderKeepTheirKeysAndTheMovedOneGetsAKeyBetween)
{
    // a3 > a2 > a1; the moved rule lands between a3 and a2.
    const QList<Rule> shown { { 1, u"x"_s, u"a3"_s }, { 4, u"m"_s, u"a0"_s }, { 2, u"y"_s, u"a2"_s },
        { 3, u"z"_s, u"a1"_s } };
    const QList<RuleOrderKey> keys = orderKeysAfterMove(shown, 1);
    ASSERT_EQ(keys.size(), 1);
    EXPECT_EQ(keys.first().ruleId, 4);
    EXPECT_GT(keys.first().key, u"a2"_s);
    EXPECT_LT(keys.first().key, u"a3"_s);
    // Neither neighbour keyed and nothing keyed: the first key of all.
    EXPECT_EQ(orderKeysAfterMove({ { 9, u"only"_s, {} } }, 0), (QList<RuleOrderKey> { { 9, u"a0"_s } }));
}

TEST_F(RuleMoves, TheStoredOrderIsTheShownOrderAfterEveryMove)
{
    struct Case {
        const char* name;
        QList<const char*> keys; // per rule, top to bottom as stored; "" for none
        QList<std::pair<int, int>> moves; // (from, drop position)
    };
    // Keyless rules read back by link id, descending: seeded ids show highest first.
    const QList<Case> cases {
        { "into the middle of keyless rules", { "", "", "", "", "" }, { { 0, 3 } } },
        { "two moves among keyless rules never repeat a key", { "", "", "", "", "" }, { { 4, 1 }, { 3, 0 } } },
        { "the last keyless rule to the very bottom", { "", "", "", "" }, { { 0, 4 } } },
        { "a keyed rule into the keyless run", { "a2", "a1", "", "", "" }, { { 0, 4 } } },
        { "a keyless rule into the keyed part", { "a2", "a1", "", "" }, { { 3, 1 } } },
        { "a keyed rule to the top", { "a3", "a2", "a1" }, { { 2, 0 } } },
        { "back and forth", { "a1", "", "", "" }, { { 2, 0 }, { 0, 4 }, { 3, 1 } } },
    };
    qint64 nextId = 10;
    qint64 profileId = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::optional<qint64> owner : { std::optional<qint64>(profileId), std::optional<qint64>() }) {
            SCOPED_TRACE(owner ? "profile rules" : "global rules");
            if (!owner) {
                // A fresh global list for each case.
                const QList<qint64> old = idsOf(m_container->globalRulesProvider.value().valueOr({}));
                m_container->deleteGlobalRules(old);
                VT_WAIT_FOR(stored(std::nullopt).isEmpty());
            }
            seed(owner, nextId, c.keys);
            nextId += 10;
            settle(owner);
            // Seeded highest id first among the keyless ones: the list shows the database's order.
            ASSERT_EQ(idsOf(listOf(owner).value().valueOr({})), stored(owner));
            for (const auto& [from, to] : c.moves) {
                const QList<qint64> expected = idsOf(rulesAfterMove(listOf(owner).value().valueOr({}), from, to));
                QCoro::Task<> moving = moveRule(*m_container, owner, from, to);
                EXPECT_EQ(idsOf(listOf(owner).value().valueOr({})), expected) << "shown at once";
                waitForTask(std::move(moving));
                EXPECT_EQ(stored(owner), expected) << "as stored";
                settle(owner);
                QSet<QString> seen;
                for (const Rule& rule : listOf(owner).value().valueOr({})) {
                    if (!rule.order)
                        continue;
                    EXPECT_FALSE(seen.contains(*rule.order)) << "repeated key " << rule.order->toStdString();
                    seen.insert(*rule.order);
                }
                EXPECT_EQ(idsOf(listOf(owner).value().valueOr({})), expected);
            }
        }
        ++profileId;
    }

    // The order survives reopening the database.
    const QList<qint64> before = stored(101);
    open();
    EXPECT_EQ(stored(101), before);
}

TEST_F(RuleMoves, AFailedWritePutsTheListBackAndThrows)
{
    seed(7, 1, { "", "", "" });
    const QList<qint64> before = idsOf(listOf(7).value().valueOr({}));
    await(m_db->database().run([](db::Connection& connection) {
        connection.execute(u"CREATE TRIGGER refuse BEFORE UPDATE ON profile_rule_mapping "
                           "BEGIN SELECT RAISE(ABORT, 'disk is full'); END"_s);
    }));
    bool shownMoved = false;
    Subscription watching = listOf(7).listen([&](const RulesValue&, const RulesValue& next) {
        if (idsOf(next.valueOr({})) != before)
            shownMoved = true;
    });
    EXPECT_THROW(waitForTask(moveRule(*m_container, 7, 0, 3)), db::DatabaseError);
    EXPECT_TRUE(shownMoved) << "the move was shown before the write";
    EXPECT_EQ(idsOf(listOf(7).value().valueOr({})), before);
    EXPECT_EQ(stored(7), before);
    // No half of the keys was written.
    for (const Rule& rule : await(m_db->rulesDao().rules(targetOf(7)).get()))
        EXPECT_FALSE(rule.order.has_value());
}
