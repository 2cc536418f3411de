/*
 * Checks how profiles are stored, listed, replaced, deleted and watched in the application
 * database. Tests write through the DAO, then look both at the raw columns with sql() and at the
 * objects read back with listed(), since a matching pair of conversion errors would hide in a
 * round trip alone. The last group damages a stored row with raw SQL and expects reads and watches
 * to report an error.
 */
#include "AppDbFixture.h"

#include "store/db/ColumnCodec.h"
#include "store/db/RowConversions.h"

using namespace vantorel;
using namespace vantorel::db;
using vantorel::db::test::await;
using vantorel::db::test::Deliveries;
using vantorel::db::test::settle;

namespace {

class ProfilesDaoTest : public vantorel::db::test::AppDbFixture {
protected:
    // Asks db() on each call and keeps no reference, so tests can call reopen() midway and go on
    // using dao().
    ProfilesDao& dao() { return db().profilesDao(); }
    QList<Profile> listed() { return await(dao().selectProfilesOrdered().get()); }
};

TEST_F(ProfilesDaoTest, ListsByOrderWithEmptyPositionsLastThenById)
{
    // Ids arrive unsorted on purpose. Order 0 puts 9 first, 5 and 7 share order 2 and fall back to
    // their ids, and 1 and 3 have no order and come last, although SQLite by default sorts NULL
    // first.
    for (const Profile& p : {profile(5, QStringLiteral("a"), 2), profile(3, QStringLiteral("b")),
                             profile(9, QStringLiteral("c"), 0), profile(7, QStringLiteral("d"), 2),
                             profile(1, QStringLiteral("e"))})
        await(dao().upsertProfile(p));
    EXPECT_EQ(ids(listed()), (QList<qint64> {9, 5, 7, 1, 3}));
}

TEST_F(ProfilesDaoTest, EveryFieldRoundTripsAsStored)
{
    Profile p = profile(42, QStringLiteral("Work \"quoted\" '); DROP TABLE profiles; --"), 3);
    p.currentGroupName = QStringLiteral("Proxy");
    // The column holds whole seconds, so the fraction .123456 is lost and 1718000000 is stored.
    p.lastUpdateDate = DateTime::fromMicrosecondsSinceEpoch(1718000000123456, true);
    // Stored as 90061: the part below a millisecond is cut off, as rounding would give 90062.
    p.autoUpdateDuration = Duration::fromMicroseconds(90061999); // 90061.999 ms
    p.subscriptionInfo = SubscriptionInfo {1, 2, 3, 4};
    p.autoUpdate = false;
    p.selectedMap.insert(QStringLiteral("Proxy"), QStringLiteral("HK 01"));
    p.selectedMap.insert(QStringLiteral("Auto"), QStringLiteral("JP"));
    // Zeta goes in before Alpha to show that the stored JSON keeps insertion order and is not
    // sorted.
    p.unfoldSet.insert(QStringLiteral("Zeta"));
    p.unfoldSet.insert(QStringLiteral("Alpha"));
    p.overwriteType = OverwriteType::script;
    p.scriptId = 77;
    await(dao().upsertProfile(p));

    // SELECT * ties this text to the column order of the schema, so adding or moving a column
    // means changing it here too.
    EXPECT_EQ(sql(QStringLiteral("SELECT * FROM profiles")),
              QStringList {QStringLiteral("42|Work \"quoted\" '); DROP TABLE profiles; --|Proxy|https://example.test/sub/"
                                          "42|1718000000|script|77|90061|{\"upload\":1,\"download\":2,\"total\":3,"
                                          "\"expire\":4}|0|{\"Proxy\":\"HK 01\",\"Auto\":\"JP\"}|[\"Zeta\",\"Alpha\"]|3")});

    const QList<Profile> back = listed();
    ASSERT_EQ(back.size(), 1);
    // Starts from the written profile and changes just the two fields that lose precision in
    // storage; the others must come back equal.
    Profile expected = p;
    // Whole seconds, read back as local time; whole milliseconds.
    expected.lastUpdateDate = DateTime::fromMicrosecondsSinceEpoch(1718000000000000, false);
    expected.autoUpdateDuration = Duration::fromMilliseconds(90061);
    EXPECT_EQ(back[0], expected) << back[0].toString().toStdString();
}

TEST_F(ProfilesDaoTest, EmptyCollectionsAndAbsentValuesAreStoredAsSuch)
{
    await(dao().upsertProfile(profile(1, QStringLiteral("plain"))));
    // An absent value becomes NULL, but an empty map or set is written as {} or [], so these two
    // columns still hold valid JSON. The word order is quoted because it is an SQL keyword.
    EXPECT_EQ(sql(QStringLiteral("SELECT current_group_name, last_update_date, script_id, subscription_info, "
                                 "selected_map, unfold_set, \"order\", overwrite_type, auto_update FROM profiles")),
              QStringList {QStringLiteral("null|null|null|null|{}|[]|null|standard|1")});
    EXPECT_EQ(listed(), QList<Profile> {profile(1, QStringLiteral("plain"))});
}

TEST_F(ProfilesDaoTest, UpsertReplacesEveryColumnOfTheSameId)
{
    Profile first = profile(1, QStringLiteral("old"), 4);
    first.currentGroupName = QStringLiteral("G");
    first.scriptId = 3;
    await(dao().upsertProfile(first));
    // Has no order, group or script, so a value left over from the first write would make the
    // comparison fail. Absent fields must overwrite with NULL.
    const Profile second = profile(1, QStringLiteral("new"));
    await(dao().upsertProfile(second));
    EXPECT_EQ(listed(), QList<Profile> {second});
}

TEST_F(ProfilesDaoTest, ReplaceAllRenumbersAndDeletesTheRest)
{
    // This path keeps the orders it is given: 1, 7 and none list the ids as 3, 1, 2.
    await(dao().upsertProfileRows({toProfileRow(profile(1, QStringLiteral("one"), 7)),
                                   toProfileRow(profile(2, QStringLiteral("two"))),
                                   toProfileRow(profile(3, QStringLiteral("three"), 1))}));
    EXPECT_EQ(ids(listed()), (QList<qint64> {3, 1, 2}));

    // Here the position in the list decides and the carried orders 9 and 7 are ignored: 2 gets 0,
    // 4 gets 1, 1 gets 2. Profile 3 is not in the list and is deleted.
    await(dao().replaceAllProfiles({profile(2, QStringLiteral("two")), profile(4, QStringLiteral("four"), 9),
                                    profile(1, QStringLiteral("one"), 7)}));
    EXPECT_EQ(sql(QStringLiteral("SELECT id, \"order\" FROM profiles ORDER BY id")),
              (QStringList {QStringLiteral("1|2"), QStringLiteral("2|0"), QStringLiteral("4|1")}));

    // An empty list is taken literally and clears the table.
    await(dao().replaceAllProfiles({}));
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(ProfilesDaoTest, StartUpSeedingRewritesOrderToPositions)
{
    // Orders 5, none, 5, 1 for ids 10 to 13 list as 13, 10, 12, 11. Writing that list back turns
    // the gaps, the tie and the missing order into 0 to 3.
    await(dao().upsertProfile(profile(10, QStringLiteral("a"), 5)));
    await(dao().upsertProfile(profile(11, QStringLiteral("b"))));
    await(dao().upsertProfile(profile(12, QStringLiteral("c"), 5)));
    await(dao().upsertProfile(profile(13, QStringLiteral("d"), 1)));
    reopen();
    // What the start-up does: read the list, then write it back as a whole.
    await(dao().replaceAllProfiles(listed()));
    reopen();
    EXPECT_EQ(sql(QStringLiteral("SELECT id, \"order\" FROM profiles ORDER BY \"order\"")),
              (QStringList {QStringLiteral("13|0"), QStringLiteral("10|1"), QStringLiteral("12|2"),
                            QStringLiteral("11|3")}));
}

TEST_F(ProfilesDaoTest, DeletesReportTheirCounts)
{
    for (qint64 id : {1, 2, 3})
        await(dao().upsertProfile(profile(id, QStringLiteral("p"))));
    EXPECT_EQ(await(dao().deleteProfileRow(2)), 1);
    // Deleting an id that is already gone is no error and reports 0 rows.
    EXPECT_EQ(await(dao().deleteProfileRow(2)), 0);
    EXPECT_EQ(await(dao().deleteAllProfiles()), 2);
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(ProfilesDaoTest, WatchDeliversAfterWritesFromOtherQueries)
{
    Deliveries<QList<Profile>> seen;
    auto watch = dao().watchProfiles(seen.onData(), seen.onError());
    ASSERT_TRUE(seen.waitFor(1));
    EXPECT_TRUE(seen.values[0].isEmpty());
    // The returned future is left alone, since the delivery itself is what the test waits for.
    dao().upsertProfile(profile(1, QStringLiteral("one")));
    ASSERT_TRUE(seen.waitFor(2));
    EXPECT_EQ(ids(seen.values.last()), QList<qint64> {1});
    dao().replaceAllProfiles({profile(2, QStringLiteral("two")), profile(1, QStringLiteral("one"))});
    // Waits for the content and not for a count, so it holds however many deliveries the
    // replacement causes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ids(seen.values.last()) == QList<qint64> {2, 1}; }, 20000));
    dao().deleteAllProfiles();
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.values.last().isEmpty(); }, 20000));
    EXPECT_TRUE(seen.errors.isEmpty());
}

// Each parameter is an SQL statement that damages one column of a valid row.
class UnreadableProfileRow : public ProfilesDaoTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnreadableProfileRow, FailsTheQuery)
{
    await(dao().upsertProfile(profile(1, QStringLiteral("p"))));
    sql(QString::fromLatin1(GetParam()));
    // One bad row fails the whole query; it is not skipped or filled with defaults.
    EXPECT_THROW(listed(), DatabaseError);
    Deliveries<QList<Profile>> seen;
    auto watch = dao().watchProfiles(seen.onData(), seen.onError());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.errors.isEmpty(); }, 20000));
    EXPECT_TRUE(seen.values.isEmpty());
}

// The cases cover a wrong letter case, valid JSON of the wrong shape or element type, text that is
// not JSON, and words in number columns. SQLite stores such words even in an INTEGER column, so
// the check has to happen on reading.
INSTANTIATE_TEST_SUITE_P(Rows, UnreadableProfileRow,
                         ::testing::Values("UPDATE profiles SET overwrite_type = 'Standard'",
                                           "UPDATE profiles SET selected_map = '[]'",
                                           "UPDATE profiles SET selected_map = '{\"a\":1}'",
                                           "UPDATE profiles SET unfold_set = '{}'",
                                           "UPDATE profiles SET unfold_set = '[1]'",
                                           "UPDATE profiles SET subscription_info = 'not json'",
                                           "UPDATE profiles SET last_update_date = 'yesterday'",
                                           "UPDATE profiles SET script_id = 'x'"));

} // namespace
