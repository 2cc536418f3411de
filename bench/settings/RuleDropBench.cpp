// A drop in the global added-rules list of 5,000 rules over a real SQLite
// file: the user-interface thread's time for the drop itself (the list shown
// in its new order and the keys computed; target under 16 ms) and the time
// until the watched query delivers the stored list in the shown order. Once
// with every rule keyed, once with half of them keyless (a drop into the
// keyless run keys the run above it in the same write).

#include "store/ProviderContainer.h"
#include "store/RuleMoves.h"
#include "store/db/AppDatabase.h"
#include "store/db/OrderKeyGenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace vantorel;

namespace {

constexpr int kRules = 5000;

template <class F> bool waitUntil(F pred, int limitMs = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        if (timer.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

template <class T> T await(QFuture<T> future)
{
    future.waitForFinished();
    if constexpr (!std::is_void_v<T>)
        return future.result();
}

QList<qint64> idsOf(const QList<Rule>& rules)
{
    QList<qint64> ids;
    ids.reserve(rules.size());
    for (const Rule& rule : rules)
        ids.append(rule.id);
    return ids;
}

QCoro::Task<> markDone(QCoro::Task<> task, bool* done)
{
    co_await task;
    *done = true;
}

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<db::AppDatabase> database;
    std::unique_ptr<ProviderContainer> container;

    // The first `keyed` rules (top first) carry descending keys, the rest none.
    explicit Fixture(int keyed)
    {
        database = std::make_unique<db::AppDatabase>(db::AppDatabase::databaseFilePath(dir.path()));
        QList<QString> keys;
        std::optional<QString> last;
        const db::OrderKeyGenerator generator;
        for (int i = 0; i < keyed; ++i) {
            last = generator.keyBetween(last, std::nullopt);
            keys.prepend(*last);
        }
        QList<Rule> rules;
        QList<ProfileRuleLink> links;
        for (int i = 0; i < kRules; ++i) {
            Rule rule { 10'000'000 + qint64(kRules - i), QStringLiteral("DOMAIN-SUFFIX,host%1.example.test,Proxy").arg(i),
                std::nullopt };
            rules.append(rule);
            ProfileRuleLink link;
            link.ruleId = rule.id;
            if (i < keyed)
                link.order = keys.at(i);
            links.append(link);
        }
        await(database->restoreDatabase({}, {}, rules, links));
        container = std::make_unique<ProviderContainer>(AppState {}, Config {}, std::nullopt);
        container->attachDatabase(*database);
        waitUntil([this] { return container->globalRulesProvider.value().valueOr({}).size() == kRules; });
    }
    QList<qint64> stored() { return idsOf(await(database->rulesDao().rules(std::nullopt).get())); }
};

void drop(benchmark::State& state, int keyed, qsizetype from, qsizetype to)
{
    Fixture fixture(keyed);
    double uiTotal = 0;
    double storedTotal = 0;
    double uiWorst = 0;
    for (auto _ : state) {
        const QList<qint64> expected = idsOf(rulesAfterMove(fixture.container->globalRulesProvider.value().valueOr({}), from, to));
        QElapsedTimer timer;
        timer.start();
        // Runs on this thread until it hands the write to the database thread.
        QCoro::Task<> moving = moveRule(*fixture.container, std::nullopt, from, to);
        const double ui = double(timer.nsecsElapsed()) / 1e6;
        const bool shown = idsOf(fixture.container->globalRulesProvider.value().valueOr({})) == expected;
        bool done = false;
        QCoro::Task<> finished = markDone(std::move(moving), &done);
        const bool delivered = waitUntil([&] {
            return done && idsOf(fixture.container->globalRulesProvider.value().valueOr({})) == expected
                && fixture.stored() == expected;
        });
        const double stored = double(timer.nsecsElapsed()) / 1e6;
        if (!shown || !delivered) {
            state.SkipWithError("the stored order is not the shown one");
            return;
        }
        uiTotal += ui;
        uiWorst = std::max(uiWorst, ui);
        storedTotal += stored;
    }
    state.counters["ui_ms"] = benchmark::Counter(uiTotal, benchmark::Counter::kAvgIterations);
    state.counters["ui_worst_ms"] = uiWorst;
    state.counters["stored_ms"] = benchmark::Counter(storedTotal, benchmark::Counter::kAvgIterations);
}

void BM_DropAmongKeyedRules(benchmark::State& state)
{
    // The bottom rule to the middle, and back up: a key between two keyed neighbours.
    drop(state, kRules, kRules - 1, kRules / 2);
}
BENCHMARK(BM_DropAmongKeyedRules)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_DropIntoTheKeylessRun(benchmark::State& state)
{
    // Half keyless: a keyless rule dropped among the keyless ones keys the run above it.
    drop(state, kRules / 2, kRules - 1, kRules - 1000);
}
BENCHMARK(BM_DropIntoTheKeylessRun)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_DropFromTheTopToTheBottom(benchmark::State& state)
{
    drop(state, kRules / 2, 0, kRules);
}
BENCHMARK(BM_DropFromTheTopToTheBottom)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
