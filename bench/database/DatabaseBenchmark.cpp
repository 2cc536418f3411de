// The app database at the sizes of a heavy user: 10,000 profiles and 50,000
// rules with their links, written in one batch and listed through watched
// queries, and the delay from a write to the watched list's new delivery.

#include "store/db/AppDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace vantorel;
using namespace vantorel::db;

namespace {

constexpr int profileCount = 10000;
constexpr int ruleCount = 50000;
// Rules with an index below this keep their link's default profile and scene; the other 40,000 are
// added to busyProfile. Its effective list is expected to hold both groups, 50,000 in all.
constexpr int globalRuleCount = 10000;
constexpr qint64 busyProfile = 1;

// Runs the event loop until pred holds; watch deliveries arrive as events.
template <class F>
void waitUntil(F pred)
{
    // The condition is tested before each wait, so one that already holds returns at once.
    // WaitForMoreEvents sleeps between events instead of spinning. There is no time limit: the
    // condition must be one that an event will make true.
    while (!pred())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

template <class T>
T await(QFuture<T> future)
{
    // Blocks the thread without running its event loop, unlike waitUntil, so it suits only futures
    // that another thread completes.
    future.waitForFinished();
    if constexpr (!std::is_void_v<T>)
        return future.result();
}

// Deterministic data of the shape of real profiles and rule lists.
struct Data {
    QList<Profile> profiles;
    QList<Rule> rules;
    QList<ProfileRuleLink> links;

    Data()
    {
        for (int i = 0; i < profileCount; ++i) {
            Profile p;
            p.id = 1 + i;
            p.label = QStringLiteral("Subscription %1").arg(i);
            p.url = QStringLiteral("https://sub.example.test/link/%1?token=%2").arg(i).arg(i * 7919);
            p.lastUpdateDate = DateTime::fromMicrosecondsSinceEpoch(1700000000000000LL + i * 1000000LL);
            p.subscriptionInfo = SubscriptionInfo {i * 1000LL, i * 5000LL, 100000000000LL, 1900000000LL};
            // Five groups per profile, choosing among 40 node names that wrap around: profile
            // index 38 gets Node 38, Node 39, Node 0, Node 1 and Node 2.
            for (int g = 0; g < 5; ++g)
                p.selectedMap.insert(QStringLiteral("Group %1").arg(g), QStringLiteral("Node %1").arg((i + g) % 40));
            p.unfoldSet.insert(QStringLiteral("Group 0"));
            p.order = i;
            profiles << p;
        }
        for (int i = 0; i < ruleCount; ++i) {
            Rule r;
            // Rule ids run from 1,000,000 to 1,049,999, clear of the ids from 5,000,001 on that
            // BM_RulesDeliveryAfterWrite adds to the same database.
            r.id = 1000000 + i;
            r.value = QStringLiteral("DOMAIN-SUFFIX,host%1.example.test,Proxy").arg(i);
            rules << r;
            ProfileRuleLink link;
            link.ruleId = r.id;
            if (i >= globalRuleCount) {
                link.profileId = busyProfile;
                link.scene = RuleScene::added;
            }
            // A third of the links carry an order key, and only ten keys exist, so many links
            // share one: indexes 12 and 42 both get "a2". The other links keep the default order.
            if (i % 3 == 0)
                link.order = QStringLiteral("a%1").arg(i % 10);
            links << link;
        }
    }
};

const Data& data()
{
    // Built on the first call and then shared by every benchmark, which must copy an entry before
    // changing it.
    static const Data d;
    return d;
}

struct Fixture {
    QTemporaryDir dir;
    // Declared after dir so that it is destroyed first: the database object is gone before its
    // folder is removed.
    std::unique_ptr<AppDatabase> db;

    explicit Fixture(bool filled)
    {
        db = std::make_unique<AppDatabase>(AppDatabase::databaseFilePath(dir.path()));
        if (filled)
            await(db->restoreDatabase(data().profiles, {}, data().rules, data().links));
    }
};

void BM_InsertInOneBatch(benchmark::State& state)
{
    // Builds the shared data before the loop; otherwise the first iteration would be the one to
    // create it.
    data();
    for (auto _ : state) {
        state.PauseTiming();
        Fixture fixture(false);
        await(fixture.db->scriptsDao().selectAllScripts().get()); // opened and created
        state.ResumeTiming();
        await(fixture.db->restoreDatabase(data().profiles, {}, data().rules, data().links));
    }
    // Each rule has exactly one link, so one batch writes 10,000 profiles, 50,000 rules and 50,000
    // links: 110,000 rows.
    state.counters["rows"] = profileCount + 2 * ruleCount;
}
// Wall-clock time is reported because this thread mostly waits for the database, and waiting
// hardly shows in its CPU time.
BENCHMARK(BM_InsertInOneBatch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Time until a new watch delivers its first list.
template <class MakeWatch>
void firstDelivery(benchmark::State& state, MakeWatch makeWatch, qsizetype expected)
{
    Fixture fixture(true);
    for (auto _ : state) {
        // -1 means nothing has arrived yet. An empty list delivers 0, which ends the wait and then
        // fails the size check instead of hanging. The callback writes here by reference, so size
        // is declared before the watch and outlives it.
        qsizetype size = -1;
        auto watch = makeWatch(*fixture.db, [&](qsizetype n) { size = n; });
        waitUntil([&] { return size >= 0; });
        if (size != expected)
            state.SkipWithError("unexpected list size");
    }
}

void BM_WatchProfilesFirstList(benchmark::State& state)
{
    firstDelivery(
        state,
        [](AppDatabase& db, auto done) {
            return db.profilesDao().watchProfiles([done](const QList<Profile>& list) { done(list.size()); });
        },
        profileCount);
}
BENCHMARK(BM_WatchProfilesFirstList)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WatchEffectiveRulesFirstList(benchmark::State& state)
{
    firstDelivery(
        state,
        [](AppDatabase& db, auto done) {
            return db.rulesDao().watchEffectiveRules(busyProfile,
                                                     [done](const QList<Rule>& list) { done(list.size()); });
        },
        ruleCount);
}
BENCHMARK(BM_WatchEffectiveRulesFirstList)->Unit(benchmark::kMillisecond)->UseRealTime();

// From posting one write until the watched list delivers the changed content.
template <class MakeWatch, class Write>
void deliveryDelay(benchmark::State& state, MakeWatch makeWatch, Write write)
{
    Fixture fixture(true);
    int deliveries = 0;
    auto watch = makeWatch(*fixture.db, [&] { ++deliveries; });
    // The first delivery only answers the new watch. Waiting for it here keeps it out of the
    // timing and stops it from being taken for the answer to the first write.
    waitUntil([&] { return deliveries == 1; });
    int round = 0;
    for (auto _ : state) {
        // Read before the write is posted, so any delivery that arrives later counts. The writers
        // do not wait for the future they get back; the delivery itself ends the round.
        const int before = deliveries;
        write(*fixture.db, ++round);
        waitUntil([&] { return deliveries > before; });
    }
}

void BM_ProfilesDeliveryAfterWrite(benchmark::State& state)
{
    deliveryDelay(
        state,
        [](AppDatabase& db, auto delivered) {
            return db.profilesDao().watchProfiles([delivered](const QList<Profile>&) { delivered(); });
        },
        [](AppDatabase& db, int round) {
            // Works on a copy, so the shared data stays as it was. Round 1 renames the profile
            // with id 2, and round 10,000 wraps to id 1. The label holds the round number, so each
            // write changes the content.
            Profile p = data().profiles[round % profileCount];
            p.label = QStringLiteral("renamed %1").arg(round);
            db.profilesDao().upsertProfile(p);
        });
}
BENCHMARK(BM_ProfilesDeliveryAfterWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RulesDeliveryAfterWrite(benchmark::State& state)
{
    deliveryDelay(
        state,
        [](AppDatabase& db, auto delivered) {
            return db.rulesDao().watchEffectiveRules(busyProfile, [delivered](const QList<Rule>&) { delivered(); });
        },
        [](AppDatabase& db, int round) {
            Rule r;
            // A new id each round makes every write an added rule, not a change to an existing
            // one.
            r.id = 5000000 + round;
            r.value = QStringLiteral("DOMAIN,new%1.example.test,DIRECT").arg(round);
            db.rulesDao().addProfileRule(busyProfile, r);
        });
}
BENCHMARK(BM_RulesDeliveryAfterWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same for a small list, so the cost of the round trip itself shows.
void BM_SmallListDeliveryAfterWrite(benchmark::State& state)
{
    deliveryDelay(
        state,
        [](AppDatabase& db, auto delivered) {
            return db.scriptsDao().selectAllScripts().watch([delivered](const QList<Script>&) { delivered(); });
        },
        [](AppDatabase& db, int round) {
            Script s;
            // Ids cycle through 1 to 20, which keeps the list small however many rounds run: round
            // 19 writes id 20, round 20 writes id 1, and round 21 writes id 2 again with a new
            // label.
            s.id = 1 + round % 20;
            s.label = QStringLiteral("script %1").arg(round);
            s.lastUpdateTime = DateTime::fromMicrosecondsSinceEpoch(1700000000000000LL);
            db.scriptsDao().upsertScript(s);
        });
}
BENCHMARK(BM_SmallListDeliveryAfterWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
